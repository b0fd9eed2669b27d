#!/usr/bin/env python3
"""Tunes the node budget of each limited level against Debian's Stockfish at the same UCI_Elo:
plays a match (tools/referee.py, Sarvik's budget set with the hidden option "strength nodes"),
turns the score into an Elo difference and moves the budget by the doubling it is worth, a few
times per level. Every match's games and result are kept in OUT as they are played.

Usage: tools/tune_levels.py [--tc 5+0.05] [--games 40] [--rounds 3] [--per-doubling 120]
                            OUT ELO=NODES ...
Example: tools/tune_levels.py /tmp/tune 1400=60 1800=600 2200=6000 2600=60000
"""
import argparse
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def match(out, elo, nodes, args, round_number):
    name = os.path.join(out, "elo-%d-round-%d" % (elo, round_number))
    command = [sys.executable, os.path.join(HERE, "referee.py"), "--engine", "build/sarvik",
               "--opponent", "/usr/games/stockfish", "--games", str(args.games), "--tc", args.tc,
               "--concurrency", "2", "--hash", "64", "--openings", os.path.join(HERE, "book_openings.epd"),
               "--pgn", name + ".pgn",
               "--engine-option", "UCI_LimitStrength=true", "--engine-option", "UCI_Elo=%d" % elo,
               "--engine-option", "strength nodes=%d" % nodes,
               "--opponent-option", "UCI_LimitStrength=true", "--opponent-option", "UCI_Elo=%d" % elo]
    with open(name + ".txt", "w") as log:
        subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, cwd=os.path.dirname(HERE))
    with open(name + ".txt") as log:
        text = log.read()
    found = re.search(r"engine \+(\d+) =(\d+) -(\d+)", text)
    return tuple(int(n) for n in found.groups()) if found else (0, 0, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tc", default="5+0.05")
    parser.add_argument("--games", type=int, default=40)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--per-doubling", type=float, default=120.0, help="Elo a doubling of nodes is worth")
    parser.add_argument("out")
    parser.add_argument("levels", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    summary = open(os.path.join(args.out, "summary.txt"), "a")
    for level in args.levels:
        elo, nodes = (int(part) for part in level.split("="))
        for round_number in range(1, args.rounds + 1):
            wins, draws, losses = match(args.out, elo, nodes, args, round_number)
            games = max(wins + draws + losses, 1)
            score = min(max((wins + 0.5 * draws) / games, 0.03), 0.97)
            difference = -400.0 * math.log10(1.0 / score - 1.0)
            line = "Elo %d round %d: %d nodes, +%d =%d -%d, score %.3f, %+.0f Elo" % (
                elo, round_number, nodes, wins, draws, losses, score, difference)
            print(line, flush=True)
            summary.write(line + "\n")
            summary.flush()
            nodes = max(1, int(round(nodes * 2.0 ** (-difference / args.per_doubling))))
        summary.write("Elo %d next budget %d\n" % (elo, nodes))
        summary.flush()


if __name__ == "__main__":
    main()
