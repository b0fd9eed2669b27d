#!/usr/bin/env python3
"""Start-up time of the engine: median and minimum time from process start to "readyok".

Usage: tools/startup_time.py [path/to/sarvik] [runs]
"""
import subprocess
import sys
import time


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/sarvik"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        engine = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        engine.stdin.write(b"isready\n")
        engine.stdin.flush()
        while engine.stdout.readline().strip() != b"readyok":
            pass
        times.append(time.perf_counter() - start)
        engine.stdin.write(b"quit\n")
        engine.stdin.flush()
        engine.wait()
    times.sort()
    print(f"start-up to readyok over {runs} runs: median {times[runs // 2] * 1000:.1f} ms, "
          f"min {times[0] * 1000:.1f} ms")


if __name__ == "__main__":
    main()
