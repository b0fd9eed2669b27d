#!/usr/bin/env python3
"""Search speed of several UCI engines measured in one run: every engine searches the same
positions with "go movetime" (or "go nodes", so that every engine
searches the same amount whatever its time rules), turn about, and the nodes and times of their last "info" lines
are summed. Prints each engine's nodes per second and its ratio to the first engine's.

Usage: tools/nps_compare.py [--movetime MS | --nodes N] [--hash MB] [--rounds N] [--fen FEN ...] ENGINE ...
ENGINE is a path, optionally followed by UCI options: "build/sarvik,Threads=2,Move Overhead=10".
Example: tools/nps_compare.py --movetime 3000 --hash 64 build/sarvik /usr/games/glaurung
"""
import argparse
import subprocess

# Middlegames and an ending, the positions speed figures are usually quoted on.
DEFAULT_FENS = [
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
]


class Engine:
    def __init__(self, description, hash_mb):
        parts = description.split(",")
        self.name = description
        self.process = subprocess.Popen([parts[0]], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")
        options = ["Hash=%d" % hash_mb, "OwnBook=false"] + parts[1:]
        for option in options:
            name, _, value = option.partition("=")
            self.send("setoption name %s value %s" % (name, value))
        self.send("isready")
        self.wait_for("readyok")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def wait_for(self, prefix):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("%s ended" % self.name)
            lines.append(line.strip())
            if line.startswith(prefix):
                return lines

    def search(self, fen, limit):
        """Nodes and milliseconds of the last info line that has both."""
        self.send("ucinewgame")
        self.send("position fen " + fen)
        self.send("isready")
        self.wait_for("readyok")
        self.send("go " + limit)
        nodes = milliseconds = 0
        for line in self.wait_for("bestmove"):
            words = line.split()
            if words[:1] == ["info"] and "nodes" in words and "time" in words:
                nodes = int(words[words.index("nodes") + 1])
                milliseconds = int(words[words.index("time") + 1])
        return nodes, milliseconds

    def quit(self):
        self.send("quit")
        self.process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--movetime", type=int, default=3000)
    parser.add_argument("--nodes", type=int)
    parser.add_argument("--hash", type=int, default=64)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--fen", action="append")
    parser.add_argument("engines", nargs="+")
    args = parser.parse_args()
    fens = args.fen or DEFAULT_FENS
    engines = [Engine(description, args.hash) for description in args.engines]
    totals = {engine.name: [0, 0] for engine in engines}
    for _ in range(args.rounds):
        for fen in fens:
            for engine in engines:
                limit = "nodes %d" % args.nodes if args.nodes else "movetime %d" % args.movetime
                nodes, milliseconds = engine.search(fen, limit)
                totals[engine.name][0] += nodes
                totals[engine.name][1] += milliseconds
    for engine in engines:
        engine.quit()
    first = None
    for name, (nodes, milliseconds) in totals.items():
        nps = nodes * 1000.0 / max(milliseconds, 1)
        first = first or nps
        print("%-50s %12d nodes %9d ms %10.0f nps  ratio %.3f" % (name, nodes, milliseconds, nps, nps / first))


if __name__ == "__main__":
    main()
