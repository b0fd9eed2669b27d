#!/usr/bin/env python3
"""Time from "setoption name Hash value N" to "readyok", and start-up to the first "readyok",
for one or more UCI engines measured in the same run (runs alternate between the engines).

Usage: tools/hash_ready_time.py [--megabytes N] [--runs K] ENGINE [ENGINE ...]
Example: tools/hash_ready_time.py --megabytes 4096 build/sarvik /usr/games/stockfish
"""
import argparse
import subprocess
import time


def read_until(engine, word):
    while True:
        line = engine.stdout.readline()
        if not line:
            raise RuntimeError("engine ended before " + word)
        if line.strip() == word:
            return


def measure(path, megabytes):
    """Seconds from start to the first readyok, and from the Hash setting to the next one."""
    start = time.perf_counter()
    engine = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, bufsize=1)
    engine.stdin.write("uci\n")
    engine.stdin.flush()
    read_until(engine, "uciok")
    engine.stdin.write("isready\n")
    engine.stdin.flush()
    read_until(engine, "readyok")
    startup = time.perf_counter() - start
    begin = time.perf_counter()
    engine.stdin.write("setoption name Hash value %d\nisready\n" % megabytes)
    engine.stdin.flush()
    read_until(engine, "readyok")
    ready = time.perf_counter() - begin
    engine.stdin.write("quit\n")
    engine.stdin.flush()
    engine.wait()
    return startup, ready


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--megabytes", type=int, default=4096)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("engines", nargs="+")
    args = parser.parse_args()
    results = {path: ([], []) for path in args.engines}
    for _ in range(args.runs):
        for path in args.engines:
            startup, ready = measure(path, args.megabytes)
            results[path][0].append(startup)
            results[path][1].append(ready)
    for path, (startups, readies) in results.items():
        startups.sort()
        readies.sort()
        print("%s: Hash %d + isready median %.1f ms (min %.1f); start-up to readyok median %.1f ms"
              % (path, args.megabytes, readies[len(readies) // 2] * 1000, readies[0] * 1000,
                 startups[len(startups) // 2] * 1000))


if __name__ == "__main__":
    main()
