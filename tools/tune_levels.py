#!/usr/bin/env python3
"""Tunes the plans of limited levels against Debian's Stockfish at the same UCI_Elo: plays a
match (tools/referee.py) with Sarvik's plan replaced through the hidden options "strength nodes",
"strength spread", "strength loss" and "strength lines", turns the score into an Elo difference and, with
--rounds above 1, moves the node budget by the doublings it is worth. Every match's games and
result are kept in OUT as they are played, and each result is appended to OUT/summary.txt.

Usage: tools/tune_levels.py [--engine build/sarvik] [--tc 5+0.05] [--games 40] [--rounds 1]
                            [--per-doubling 120] OUT ELO=NODES[/SPREAD[/LOSS[/LINES]]] ...
Example: tools/tune_levels.py /tmp/tune 1400=2000/40/200 2200=100000
A spread, loss or lines left out (or 0) is the level's own.
"""
import argparse
import math
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def match(out, name, elo, plan, args):
    nodes, spread, loss, lines = plan
    command = [sys.executable, os.path.join(HERE, "referee.py"), "--engine", args.engine,
               "--opponent", "/usr/games/stockfish", "--games", str(args.games), "--tc", args.tc,
               "--concurrency", "2", "--hash", "64", "--openings", os.path.join(HERE, "book_openings.epd"),
               "--pgn", os.path.join(out, name + ".pgn"),
               "--engine-option", "UCI_LimitStrength=true", "--engine-option", "UCI_Elo=%d" % elo,
               "--engine-option", "strength nodes=%d" % nodes,
               "--engine-option", "strength spread=%d" % spread, "--engine-option", "strength loss=%d" % loss,
               "--engine-option", "strength lines=%d" % lines,
               "--opponent-option", "UCI_LimitStrength=true", "--opponent-option", "UCI_Elo=%d" % elo]
    with open(os.path.join(out, name + ".txt"), "w") as log:
        subprocess.run(command, stdout=log, stderr=subprocess.STDOUT, cwd=os.path.dirname(HERE))
    with open(os.path.join(out, name + ".txt")) as log:
        found = re.search(r"engine \+(\d+) =(\d+) -(\d+)", log.read())
    return tuple(int(n) for n in found.groups()) if found else (0, 0, 0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default="build/sarvik")
    parser.add_argument("--tc", default="5+0.05")
    parser.add_argument("--games", type=int, default=40)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--per-doubling", type=float, default=120.0, help="Elo a doubling of nodes is worth")
    parser.add_argument("out")
    parser.add_argument("levels", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "summary.txt"), "a") as summary:
        for level in args.levels:
            elo_text, plan_text = level.split("=")
            elo = int(elo_text)
            parts = [int(part) for part in plan_text.split("/")] + [0, 0, 0]
            nodes, spread, loss, lines = parts[:4]
            for round_number in range(1, args.rounds + 1):
                name = "elo-%d-nodes-%d-spread-%d-loss-%d-lines-%d" % (elo, nodes, spread, loss, lines)
                wins, draws, losses = match(args.out, name, elo, (nodes, spread, loss, lines), args)
                games = max(wins + draws + losses, 1)
                score = min(max((wins + 0.5 * draws) / games, 0.03), 0.97)
                difference = -400.0 * math.log10(1.0 / score - 1.0)
                line = "Elo %d at %s: %d nodes, spread %d, loss %d, lines %d: +%d =%d -%d, score %.3f, %+.0f Elo" % (
                    elo, args.tc, nodes, spread, loss, lines, wins, draws, losses, score, difference)
                print(line, flush=True)
                summary.write(line + "\n")
                summary.flush()
                nodes = max(1, int(round(nodes * 2.0 ** (-difference / args.per_doubling))))


if __name__ == "__main__":
    main()
