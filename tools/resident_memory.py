#!/usr/bin/env python3
"""Reports the engine's resident memory (VmRSS) at start-up and after a search with each
given Hash size, read from /proc while the process waits for its next command.

Usage: tools/resident_memory.py [ENGINE] [hash MB ...]
Example: tools/resident_memory.py build/sarvik 32 1024
"""
import sys

from uci_engine import Engine


def until(engine, prefix):
    while True:
        _, line = engine.next_line(120)
        if line is None or line.startswith(prefix):
            return


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "build/sarvik"
    sizes = [int(a) for a in sys.argv[2:]] or [32, 1024]
    engine = Engine(path)
    engine.send("isready")
    until(engine, "readyok")
    print("start-up (Hash 32 allocated and cleared): %d kB resident" % engine.resident_kb())
    for size in sizes:
        engine.send("setoption name Hash value %d" % size)
        engine.send("setoption name OwnBook value false")
        engine.send("position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5")
        engine.send("go movetime 3000")
        until(engine, "bestmove")
        print("Hash %d, after a 3-second search: %d kB resident" % (size, engine.resident_kb()))
    engine.send("quit")
    engine.process.wait()


if __name__ == "__main__":
    main()
