#!/usr/bin/env python3
"""Perft speed of several UCI engines measured in one run: each engine, turn about, counts the
leaves of "go perft DEPTH" from one position, and the time from the command to its
"Nodes searched" line is taken. Prints each engine's leaves per second and its ratio to the
first engine's, and fails if the engines disagree on the count.

Usage: tools/perft_compare.py [--depth N] [--rounds N] [--fen FEN] ENGINE ...
Example: tools/perft_compare.py --depth 6 --rounds 3 build/sarvik /usr/games/stockfish
"""
import argparse
import subprocess
import sys
import time


class Engine:
    def __init__(self, path):
        self.name = path
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        self.send("isready")
        self.wait_for("readyok")
        self.leaves = 0
        self.seconds = 0.0

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_for(self, prefix):
        for line in self.process.stdout:
            if line.startswith(prefix):
                return line.strip()
        raise RuntimeError("%s ended before %r" % (self.name, prefix))

    def perft(self, fen, depth):
        self.send("position fen " + fen if fen else "position startpos")
        self.send("isready")
        self.wait_for("readyok")
        start = time.monotonic()
        self.send("go perft %d" % depth)
        count = int(self.wait_for("Nodes searched").split(":")[1])
        self.seconds += time.monotonic() - start
        self.leaves += count
        return count

    def close(self):
        self.send("quit")
        self.process.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--depth", type=int, default=6)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--fen", default=None, help="the start position unless given")
    parser.add_argument("engines", nargs="+")
    args = parser.parse_args()
    engines = [Engine(path) for path in args.engines]
    counts = set()
    for _ in range(args.rounds):
        for engine in engines:
            counts.add(engine.perft(args.fen, args.depth))
    for engine in engines:
        engine.close()
    first = engines[0].leaves / engines[0].seconds
    for engine in engines:
        rate = engine.leaves / engine.seconds
        print("%-40s %12.0f leaves/s  ratio %.3f" % (engine.name, rate, rate / first))
    if len(counts) != 1:
        print("the engines disagree on the count: %s" % sorted(counts))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
