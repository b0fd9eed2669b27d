#!/usr/bin/env python3
"""How a limited level plays, from the PGN of its games (tools/referee.py --pgn): per player, the
share of its moves that lose at least 200 centipawns by a depth-12 search of the full-strength
engine (the score of the best move against the score after the move played, both from the
mover's side), and its mean time per move (from the move comments).

Usage: tools/strength_report.py [--engine ENGINE] [--depth 12] [--sample N] [--seed S] PGN ...
Example: tools/strength_report.py --sample 300 games-1800.pgn
"""
import argparse
import random

import pgn
from uci_engine import Engine, Oracle

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
MATE = 100000
LOSS = 200


class Judge:
    """The full-strength engine's depth-limited score of a position, from the side to move."""

    def __init__(self, path, depth):
        self.engine = Engine(path)
        self.engine.send("setoption name OwnBook value false")
        self.engine.send("setoption name Hash value 64")
        self.depth = depth

    def score(self, fen):
        self.engine.send("position fen " + fen)
        self.engine.send("go depth %d" % self.depth)
        value = None
        while True:
            _, line = self.engine.next_line(600)
            words = line.split()
            if "score" in words and "pv" in words:
                at = words.index("score")
                kind, number = words[at + 1], int(words[at + 2])
                value = number if kind == "cp" else (MATE if number > 0 else -MATE)
            if line.startswith("bestmove"):
                # A side with no move: mated or stalemated.
                return value if value is not None else (-MATE if "mate" in line else 0)

    def quit(self):
        self.engine.send("quit")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/sarvik")
    parser.add_argument("--depth", type=int, default=12)
    parser.add_argument("--sample", type=int, default=300, help="moves judged per player")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("pgns", nargs="+")
    args = parser.parse_args()
    oracle = Oracle(args.engine)
    moves = {}  # player -> [(fen before, fen after, seconds)]
    for path in args.pgns:
        for headers, played, result in pgn.read_games(path):
            fen = headers.get("FEN", START)
            for text, comment in played:
                white = fen.split()[1] == "w"
                player = headers.get("White" if white else "Black", "?")
                legal = oracle.legal(fen)
                candidates = pgn.san_to_moves(text, fen, legal)
                if len(candidates) != 1:
                    break
                after = oracle.fen_after_move(fen, candidates[0])
                parsed = comment.split()[-1] if comment and comment.endswith("s") else None
                seconds = float(parsed[:-1]) if parsed else None
                moves.setdefault(player, []).append((fen, after, seconds))
                fen = after
    oracle.quit()
    judge = Judge(args.engine, args.depth)
    rng = random.Random(args.seed)
    for player, record in sorted(moves.items()):
        timed = [s for _, _, s in record if s is not None]
        sample = rng.sample(record, min(args.sample, len(record)))
        losing = 0
        for before, after, _ in sample:
            best = judge.score(before)
            played = -judge.score(after)
            losing += best - played >= LOSS and best < MATE // 2
        print("%-12s %5d moves, mean %.3f s a move; of %d judged at depth %d, %d (%.1f%%) lose %d cp or more"
              % (player, len(record), sum(timed) / max(len(timed), 1), len(sample), args.depth, losing,
                 100.0 * losing / max(len(sample), 1), LOSS), flush=True)
    judge.quit()


if __name__ == "__main__":
    main()
