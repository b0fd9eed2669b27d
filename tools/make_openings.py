#!/usr/bin/env python3
"""Opening positions for self-play: walks of book moves from the start position, each book
move drawn in proportion to its weight (the engine's own Polyglot probe, "Best Line" off), kept
when the walk reaches the given number of plies and the position is new.

Usage: tools/make_openings.py [--plies N] [--count N] [--seed S] ENGINE BOOK > openings.epd
Example: tools/make_openings.py --plies 8 --count 600 build/sarvik tests/data/books/performance.bin
"""
import argparse
import random

from uci_engine import Engine, Oracle


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plies", type=int, default=8)
    parser.add_argument("--count", type=int, default=600)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("engine")
    parser.add_argument("book")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    engine = Engine(args.engine)
    engine.send("setoption name Book File value " + args.book)
    engine.send("setoption name Best Line value false")
    oracle = Oracle(args.engine)
    seen = set()
    attempts = 0
    while len(seen) < args.count and attempts < 50 * args.count:
        attempts += 1
        # A random first move spreads the walks; the book then draws by its weights.
        moves = [rng.choice(["e2e4", "d2d4", "c2c4", "g1f3"])]
        while len(moves) < args.plies:
            engine.send("position startpos moves " + " ".join(moves))
            engine.send("go depth 1")
            searched = False
            while True:
                _, line = engine.next_line(30)
                searched = searched or line.startswith("info depth")
                if line.startswith("bestmove"):
                    break
            if searched:
                break  # out of the book
            moves.append(line.split()[1])
        if len(moves) < args.plies:
            continue
        fen = oracle.fen_after("position startpos moves " + " ".join(moves))
        key = " ".join(fen.split()[:4])
        if key not in seen:
            seen.add(key)
            print('%s c0 "%s";' % (key, " ".join(moves)), flush=True)
    engine.send("quit")
    oracle.quit()


if __name__ == "__main__":
    main()
