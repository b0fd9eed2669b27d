#!/usr/bin/env python3
"""Plays a short game through Debian's polyglot adapter, speaking the xboard protocol as an
xboard GUI would, and checks every move the engine sends.

The engine plays both sides: after each "move" the script sends "go" again, which in the
xboard protocol makes the engine play the side now to move. Each move is checked against the
legal moves that a second engine process lists with "go perft 1".

Usage: tools/xboard_session.py [ENGINE] [plies] [seconds per move]
Example: tools/xboard_session.py build/sarvik 20 1
Needs: apt-get install polyglot (the adapter lives in /usr/games).
"""
import os
import shutil
import subprocess
import sys
import time


def find_polyglot():
    return shutil.which("polyglot") or ("/usr/games/polyglot" if os.path.exists("/usr/games/polyglot") else None)


def legal_moves(engine, moves):
    """The legal moves after `moves`, listed by the engine's own perft."""
    command = "position startpos" + (" moves " + " ".join(moves) if moves else "")
    out = subprocess.run([engine], input=command + "\ngo perft 1\n", capture_output=True, text=True,
                         timeout=30).stdout
    return {line.split(":")[0] for line in out.splitlines() if ": " in line and "Nodes" not in line}


def read_move(adapter, deadline):
    """Lines from the adapter until "move X"; returns X (None on end of output or time-out)."""
    while time.time() < deadline:
        line = adapter.stdout.readline()
        if not line:
            return None
        line = line.strip()
        print("  <", line)
        if line.startswith("move "):
            return line.split()[1]
    return None


def main():
    engine = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/sarvik")
    plies = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    polyglot = find_polyglot()
    if polyglot is None:
        print("polyglot not found: apt-get install polyglot")
        return 2
    adapter = subprocess.Popen([polyglot, "-noini", "-ec", engine, "-ed", os.path.dirname(engine)],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True, bufsize=1)

    def send(line):
        print("  >", line)
        adapter.stdin.write(line + "\n")
        adapter.stdin.flush()

    send("xboard")
    send("protover 2")
    send("new")
    send("st %d" % seconds)
    send("post")
    moves = []
    status = 0
    for _ in range(plies):
        send("go")
        move = read_move(adapter, time.time() + 10 * seconds + 10)
        if move is None:
            print("no move from the engine")
            status = 1
            break
        if move not in legal_moves(engine, moves):
            print("illegal move %s after: %s" % (move, " ".join(moves)))
            status = 1
            break
        moves.append(move)
        send("force")
    send("quit")
    adapter.wait(timeout=10)
    print("moves:", " ".join(moves))
    print("%d legal moves played through polyglot" % len(moves) if status == 0 else "FAILED")
    return status


if __name__ == "__main__":
    sys.exit(main())
