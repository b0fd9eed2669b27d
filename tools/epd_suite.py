#!/usr/bin/env python3
"""Runs an EPD test suite against the engine at a fixed time per position.

Positions with "bm" (best moves) or "am" (avoid moves) in SAN count as solved when the engine's
move is a best move (or not an avoided one). Positions with STS scoring ("c9" coordinate moves
and "c8" points) add the points of the move played. Prints the number solved and the points.

Usage: tools/epd_suite.py [--infinite] ENGINE EPD_FILE [milliseconds per position] [max positions]
Example: tools/epd_suite.py build/sarvik tests/data/epd/wac.epd 1000

Before each position the engine gets "setoption name Clear Hash", so that a position's result
does not depend on the order of the suite. By default each position is searched with
"go movetime", so the engine may stop early once its best move looks settled. With --infinite it searches with "go infinite" and gets "stop" after
the given time, so every position gets exactly that much thinking.
"""
import subprocess
import sys
import time

from pgn import san_to_moves


class Engine:
    def __init__(self, path):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def read_until(self, prefix):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("engine ended")
            lines.append(line.rstrip("\n"))
            if line.startswith(prefix):
                return lines

    def legal_moves(self, fen):
        self.send("position fen " + fen)
        self.send("go perft 1")
        return [line.split(":")[0] for line in self.read_until("Nodes searched") if ": " in line]

    def best_move(self, fen, milliseconds, infinite):
        # Each position starts from an empty table and history, so the result of a position
        # does not depend on the ones searched before it.
        self.send("setoption name Clear Hash")
        self.send("position fen " + fen)
        if infinite:
            self.send("go infinite")
            time.sleep(milliseconds / 1000.0)
            self.send("stop")
        else:
            self.send("go movetime %d" % milliseconds)
        return self.read_until("bestmove")[-1].split()[1]

    def quit(self):
        self.send("quit")
        self.process.wait()


def operations(text):
    ops = {}
    for part in text.split(";"):
        part = part.strip()
        if part:
            key, _, value = part.partition(" ")
            ops[key] = value.strip().strip('"')
    return ops


def main():
    args = sys.argv[1:]
    infinite = "--infinite" in args
    args = [a for a in args if a != "--infinite"]
    if len(args) < 2:
        print(__doc__)
        sys.exit(2)
    engine = Engine(args[0])
    milliseconds = int(args[2]) if len(args) > 2 else 1000
    limit = int(args[3]) if len(args) > 3 else None
    solved = tried = points = most = 0
    with open(args[1]) as suite:
        for line in suite:
            fields = line.split()
            if len(fields) < 4:
                continue
            fen = " ".join(fields[:4])
            ops = operations(" ".join(fields[4:]))
            move = engine.best_move(fen, milliseconds, infinite)
            tried += 1
            if "c9" in ops and "c8" in ops:
                scores = dict(zip(ops["c9"].split(), (int(p) for p in ops["c8"].split())))
                points += scores.get(move, 0)
                most += max(scores.values())
            if "bm" in ops or "am" in ops:
                legal = engine.legal_moves(fen)
                best = [m for san in ops.get("bm", "").split() for m in san_to_moves(san, fen, legal)]
                avoid = [m for san in ops.get("am", "").split() for m in san_to_moves(san, fen, legal)]
                ok = (move in best if "bm" in ops else True) and move not in avoid
                solved += ok
                if not ok:
                    print("missed %s: played %s, %s" % (ops.get("id", fen), move, ops.get("bm", "am " + ops.get("am", ""))))
            if limit and tried >= limit:
                break
    engine.quit()
    print("solved %d of %d at %d ms per position%s" % (solved, tried, milliseconds,
                                                       " (go infinite, then stop)" if infinite else ""))
    if most:
        print("points %d of %d (%.1f%%)" % (points, most, 100.0 * points / most))


if __name__ == "__main__":
    main()
