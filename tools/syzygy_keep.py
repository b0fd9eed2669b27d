#!/usr/bin/env python3
"""Does a short search keep the exact result of a tablebase position? Random 3-5 piece positions
from the tables in TABLES are taken when at least half of their legal moves change the result
(by Fathom's own command-line tool, fathom --test, which counts the fifty-move rule); from each,
the engine plays one "go movetime" search with SyzygyPath set to TABLES and one without, and the
position after its move is checked with fathom --test again. Prints both counts.

Usage: tools/syzygy_keep.py [--positions N] [--movetime MS] [--seed S] ENGINE TABLES
Example: tools/syzygy_keep.py build/sarvik tests/data/syzygy
"""
import argparse
import os
import random
import subprocess

from uci_engine import Engine, Oracle

FATHOM = "/usr/games/fathom"


def result(tables, fen):
    """"1-0", "1/2-1/2" or "0-1" with best play, or None when the tables do not hold it."""
    done = subprocess.run([FATHOM, "--test", "--path=" + tables, fen], capture_output=True, text=True)
    text = done.stdout.strip()
    return text if done.returncode == 0 and text in ("1-0", "1/2-1/2", "0-1") else None


def random_fen(material, rng):
    """A random placement of a table's material ("KRvKN"), either side to move."""
    board = {}
    white = True
    for letter in material:
        if letter == "v":
            white = False
            continue
        while True:
            square = rng.randrange(64)
            if square not in board and not (letter == "P" and square // 8 in (0, 7)):
                break
        board[square] = letter if white else letter.lower()
    rows = []
    for rank in range(7, -1, -1):
        row, empty = "", 0
        for file in range(8):
            piece = board.get(rank * 8 + file)
            if piece:
                row += (str(empty) if empty else "") + piece
                empty = 0
            else:
                empty += 1
        rows.append(row + (str(empty) if empty else ""))
    return "/".join(rows) + (" w" if rng.random() < 0.5 else " b") + " - - 0 1"


def best_move(engine, fen, movetime):
    engine.send("ucinewgame")
    engine.send("position fen " + fen)
    engine.send("go movetime %d" % movetime)
    while True:
        _, line = engine.next_line(60)
        if line is None:
            raise RuntimeError("no bestmove for " + fen)
        if line.startswith("bestmove"):
            return line.split()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--positions", type=int, default=100)
    parser.add_argument("--movetime", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("engine")
    parser.add_argument("tables")
    args = parser.parse_args()
    tables = os.path.abspath(args.tables)
    materials = sorted({name.split(".")[0] for name in os.listdir(tables) if name.endswith(".rtbw")})
    rng = random.Random(args.seed)
    oracle = Oracle(args.engine)
    engines = {}
    for label, path in (("with tables", tables), ("without tables", "<empty>")):
        engine = Engine(args.engine)
        engine.send("setoption name OwnBook value false")
        engine.send("setoption name SyzygyPath value " + path)
        engines[label] = engine
    kept = {label: 0 for label in engines}
    tried = 0
    positions = 0
    while positions < args.positions:
        tried += 1
        fen = random_fen(rng.choice(materials), rng)
        exact = result(tables, fen)
        legal = oracle.legal(fen) if exact else []
        if not legal:
            continue
        after = {move: result(tables, oracle.fen_after_move(fen, move)) for move in legal}
        if 2 * sum(1 for r in after.values() if r != exact) < len(legal):
            continue
        positions += 1
        line = "%-45s %-8s %2d of %2d moves change it;" % (fen, exact, sum(r != exact for r in after.values()),
                                                              len(legal))
        for label, engine in engines.items():
            move = best_move(engine, fen, args.movetime)
            ok = after.get(move) == exact
            kept[label] += ok
            line += " %s %s %s;" % (label, move, "keeps" if ok else "LOSES")
        print(line, flush=True)
    for engine in engines.values():
        engine.send("quit")
    oracle.quit()
    print("\n%d positions (of %d drawn at random) where at least half the moves change the result:" % (positions,
                                                                                                    tried))
    for label, count in kept.items():
        print("  %s: the move played keeps it in %d" % (label, count))


if __name__ == "__main__":
    main()
