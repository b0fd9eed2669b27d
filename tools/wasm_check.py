#!/usr/bin/env python3
"""The browser build gives the native build's answers, and how fast it is: both builds run the
bench (its node count is the engine's signature) and "go perft" from a few positions, alternated
in one run; prints the counts and the browser build's bench speed as a share of the native one's,
and fails when any count differs.

Usage: tools/wasm_check.py [--rounds N] [--perft-depth D] NATIVE WASM_JS
Example: tools/wasm_check.py build/sarvik build-wasm/sarvik.js
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
POSITIONS = [
    "startpos",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
]


def command(engine, arguments=()):
    if engine.endswith(".js"):
        return ["node", "--no-experimental-fetch", os.path.join(HERE, "wasm_node.cjs"), engine] + list(arguments)
    return [engine] + list(arguments)


def bench(engine):
    done = subprocess.run(command(engine, ["bench"]), capture_output=True, text=True, stdin=subprocess.DEVNULL,
                          timeout=1200)
    found = re.search(r"^(\d+) nodes (\d+) nps$", done.stdout, re.M)
    if not found:
        raise RuntimeError("%s: no bench line\n%s" % (engine, done.stdout[-500:] + done.stderr[-500:]))
    return int(found.group(1)), int(found.group(2))


def perft(engine, depth):
    text = "".join("position %s\ngo perft %d\n" % (position, depth) for position in POSITIONS)
    done = subprocess.run(command(engine), input=text, capture_output=True, text=True, timeout=1200)
    return [int(n) for n in re.findall(r"^Nodes searched: (\d+)$", done.stdout, re.M)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--perft-depth", type=int, default=4)
    parser.add_argument("native")
    parser.add_argument("wasm")
    args = parser.parse_args()
    speeds = {args.native: [], args.wasm: []}
    counts = {args.native: set(), args.wasm: set()}
    for _ in range(args.rounds):
        for engine in (args.native, args.wasm):
            nodes, nps = bench(engine)
            counts[engine].add(nodes)
            speeds[engine].append(nps)
    native_perft = perft(args.native, args.perft_depth)
    wasm_perft = perft(args.wasm, args.perft_depth)
    ratio = statistics.median(speeds[args.wasm]) / statistics.median(speeds[args.native])
    print("bench nodes: native %s, browser build %s" % (sorted(counts[args.native]), sorted(counts[args.wasm])))
    print("perft %d leaves: native %s, browser build %s" % (args.perft_depth, native_perft, wasm_perft))
    print("bench speed (median of %d, alternated): native %d nps, browser build %d nps, share %.2f"
          % (args.rounds, statistics.median(speeds[args.native]), statistics.median(speeds[args.wasm]), ratio))
    same = counts[args.native] == counts[args.wasm] and len(counts[args.native]) == 1 and native_perft == wasm_perft
    same = same and len(native_perft) == len(POSITIONS)
    print("the same answers" if same else "THE ANSWERS DIFFER")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
