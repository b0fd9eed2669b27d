#!/usr/bin/env python3
"""Stress driver: feeds the engine long random sequences of valid and invalid UCI commands and
checks, after every step, that it is alive, that every "go" got exactly one "bestmove", that
every best and ponder move is legal in the position that "go" searched, and that every
"isready" was answered. Prints the command count and the isready latencies it saw.

A second process of the same engine serves as the oracle: it is given the same "position"
commands and reports (with "d") which position is in force, and (with "go perft 1") the legal
moves there. Hash stays at or below 64 MB so that clearing it stays cheap.

Usage: tools/stress.py ENGINE [steps] [seed] [threads]
Example: tools/stress.py build/sarvik 2000 1
With a thread count the engine searches on that many threads (and the random settings switch
it now and then between 1, that count and one more).
Exit status 0 when every check held; 1 with the first failure printed.
"""
import os
import random
import subprocess
import sys
import time

from uci_engine import Engine, Failure, Oracle

START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
FENS = [
    START_FEN,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "8/8/8/8/8/8/8/K6k w - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",      # stalemate
    "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",      # mate
    "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",     # promotion
    "8/8/8/8/8/8/6k1/4K2R w K - 0 1",
]
BAD_POSITIONS = [
    "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
    "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
    "position fen kk6/8/8/8/8/8/8/K7 w - -",
    "position fen",
    "position",
    "position startpos moves e2e5",
    "position startpos moves e2e4 e7e5 g1g3 b8c6",
    "position fen 7k/8/8/8/8/8/8/K7 w - - 0 1 moves a1a2 zz",
    "position startpos moves",
]
# Lines that are no command at all, or malformed setoption lines: no reply is owed.
NOISE = ["", "   ", "xyzzy", "moves e2e4", "Go depth 1", "isreadyx", "stopp", "x" * 5000, "setoption",
         "setoption name", "setoption name Hash", "setoption name MultiPV value many"]
# Malformed but real "go" lines: each still owes one bestmove and ends by itself.
ODD_GOS = ["go depth", "go nodes x", "go searchmoves", "go movetime -5", "\tgo\tdepth\t1", "go wtime"]
OPTIONS = [
    ("Hash", lambda r: str(r.choice([0, 1, 2, 8, 16, 64, -5, "x"]))),
    ("MultiPV", lambda r: str(r.choice([1, 2, 3, 0, 100, -1]))),
    ("OwnBook", lambda r: r.choice(["true", "false", "maybe"])),
    ("Book File", lambda r: r.choice(["sarvik.bin", "no such book.bin", "/", ""])),
    ("Best Line", lambda r: r.choice(["true", "false"])),
    ("Ponder", lambda r: r.choice(["true", "false"])),
    ("use extensions", lambda r: r.choice(["true", "false", "yes"])),
    ("Drawscore", lambda r: str(r.randint(-100, 100))),
    ("Operator overhead seconds", lambda r: str(r.choice([0, 0, 1, 30]))),
    ("lmr", lambda r: r.choice(["true", "false"])),
    ("mcexclusive", lambda r: r.choice(["true", "false"])),
    ("move number futility constant", lambda r: str(r.choice([20, 0, -50, 10**12]))),
    ("hard moves one", lambda r: str(r.randint(-5, 30))),
    ("selective increment", lambda r: str(r.choice([5, 0, -1000, 2**40]))),
    ("selectivity base margin", lambda r: str(r.choice([20, -20, 10**9]))),
    ("selective threat multiplier", lambda r: str(r.choice([50, 0, -50, 10**7]))),
    ("history max count", lambda r: str(r.choice([100, 0, -1, 10**9]))),
    ("ks quad formula multiplier", lambda r: str(r.choice([3000, 0, -5, 10**8]))),
    ("ks quad formula millik", lambda r: str(r.choice([20, 0, 5000]))),
    ("lmr nonpv start centivalue", lambda r: str(r.choice([40, 0, -400, 10**6]))),
    ("razor", lambda r: " ".join(str(r.randint(-50, 400)) for _ in range(r.randint(0, 12)))),
    ("futility margins", lambda r: " ".join(str(r.randint(0, 400)) for _ in range(r.randint(0, 12)))),
    ("no such option", lambda r: "1"),
]
DEFAULTS = ["setoption name Hash value 16", "setoption name MultiPV value 1", "setoption name Drawscore value -5"]


class Driver:
    def __init__(self, path, seed):
        self.random = random.Random(seed)
        # STRESS_TRANSCRIPT=FILE records every line sent to and read from the engine.
        transcript = os.environ.get("STRESS_TRANSCRIPT")
        self.engine = Engine(path, open(transcript, "w", buffering=1) if transcript else None)
        self.oracle = Oracle(path)
        self.fen = self.oracle.fen_after("position startpos")  # what the engine has in force
        self.line = []        # moves from the start position of the current random game
        self.pending = []     # [fen, open-ended, kind] of each go still owed a bestmove, oldest first
        self.readies = []     # send times of isready still owed a readyok
        self.latencies = []
        self.commands = 0
        self.bestmoves = 0

    # Output handling -------------------------------------------------------------------------
    def take(self, stamp, line):
        if line.startswith("bestmove"):
            if not self.pending:
                raise Failure("bestmove without a go: " + line)
            fen = self.pending.pop(0)[0]
            self.check_bestmove(fen, line)
            self.bestmoves += 1
        elif line == "readyok":
            if not self.readies:
                raise Failure("readyok without isready")
            self.latencies.append(stamp - self.readies.pop(0))

    def check_bestmove(self, fen, line):
        words = line.split()
        legal = self.oracle.legal(fen)
        if len(words) < 2:
            raise Failure("malformed: " + line)
        if words[1] == "0000":
            if legal:
                raise Failure("bestmove 0000 with legal moves in " + fen)
            return
        if words[1] not in legal:
            raise Failure("illegal %s in %s" % (line, fen))
        if len(words) >= 4 and words[2] == "ponder":
            after = self.oracle.fen_after_move(fen, words[1])
            if words[3] not in self.oracle.legal(after):
                raise Failure("illegal ponder move %s in %s" % (line, fen))

    def drain(self, seconds):
        deadline = time.time() + seconds
        while True:
            stamp, line = self.engine.next_line(max(0.0, deadline - time.time()))
            if line is None:
                return
            self.take(stamp, line)

    def settle(self, timeout):
        """Waits for the answers that must come by themselves: every isready, and the bestmoves
        of finite searches up to the first open-ended one (queued searches run in order)."""
        deadline = time.time() + timeout
        while (self.pending and not self.pending[0][1]) or self.readies:
            stamp, line = self.engine.next_line(max(0.0, deadline - time.time()))
            if line is None:
                raise Failure("no answer within %d s; owed %d bestmoves and %d readyok"
                              % (timeout, len(self.pending), len(self.readies)))
            self.take(stamp, line)

    # Commands --------------------------------------------------------------------------------
    def send(self, line):
        self.engine.send(line)
        self.commands += 1

    def new_position(self):
        r = self.random
        choice = r.random()
        if choice < 0.1:
            command = r.choice(BAD_POSITIONS)
        elif choice < 0.3:
            command = "position fen " + r.choice(FENS)
        else:
            if r.random() < 0.2 or len(self.line) > 300:
                self.line = []
            fen = self.oracle.fen_after("position startpos" + (" moves " + " ".join(self.line) if self.line else ""))
            for _ in range(r.randint(1, 12)):
                legal = self.oracle.legal(fen)
                if not legal:
                    break
                move = r.choice(legal)
                self.line.append(move)
                fen = self.oracle.fen_after_move(fen, move)
            command = "position startpos moves " + " ".join(self.line) if self.line else "position startpos"
        self.send(command)
        self.fen = self.oracle.fen_after(command, self.fen)

    def go(self):
        r = self.random
        kind = r.choice(["depth", "nodes", "movetime", "clock", "clock", "infinite", "ponder", "searchmoves",
                         "mate", "plain", "negative"])
        open_ended = kind in ("infinite", "ponder")
        if kind == "depth":
            command = "go depth %d" % r.randint(1, 7)
        elif kind == "nodes":
            command = "go nodes %d" % r.randint(1, 60000)
        elif kind == "movetime":
            command = "go movetime %d" % r.randint(1, 150)
        elif kind == "clock":
            command = "go wtime %d btime %d winc %d binc %d" % (r.randint(0, 3000), r.randint(0, 3000),
                                                               r.randint(0, 50), r.randint(0, 50))
            if r.random() < 0.3:
                command += " movestogo %d" % r.randint(1, 40)
        elif kind == "infinite":
            command = "go infinite"
        elif kind == "ponder":
            command = "go ponder wtime %d btime %d" % (r.randint(100, 3000), r.randint(100, 3000))
        elif kind == "searchmoves":
            legal = self.oracle.legal(self.fen)
            picked = r.sample(legal, min(len(legal), r.randint(1, 3))) if legal else []
            command = "go depth %d searchmoves %s" % (r.randint(1, 5), " ".join(picked + ["zz9"]))
        elif kind == "mate":
            command = "go mate %d" % r.randint(1, 2)
        elif kind == "negative":
            command = "go wtime -%d btime -%d" % (r.randint(1, 500), r.randint(1, 500))
        else:
            command = "go"
        self.send(command)
        self.pending.append([self.fen, open_ended, kind])

    def release(self):
        """Ends the running search's wait: "stop", or "ponderhit" for a ponder search, which then
        finishes on its clock. Either acts on the oldest search owed a bestmove only; searches
        queued behind it start later and need their own release."""
        if not self.pending:
            self.send("stop")  # nothing runs: no effect
            return
        first = self.pending[0]
        if first[2] == "ponder" and self.random.random() < 0.4:
            self.send("ponderhit")
        else:
            self.send("stop")
        first[1] = False

    def step(self):
        r = self.random
        for _ in range(r.randint(1, 4)):   # a burst, without waiting in between
            roll = r.random()
            if roll < 0.25:
                self.new_position()
            elif roll < 0.5:
                if len(self.pending) < 3:
                    self.go()
            elif roll < 0.62:
                self.send("isready")
                self.readies.append(time.time())
            elif roll < 0.74:
                name, value = r.choice(OPTIONS)
                self.send("setoption name %s value %s" % (name, value(r)))
            elif roll < 0.84:
                self.release()
            elif roll < 0.9:
                self.send(r.choice(["ucinewgame", "uci", "d", "eval", "go perft 2", "bench 1"]))
            elif roll < 0.95 or len(self.pending) >= 3:
                self.send(r.choice(NOISE))
            else:
                self.send(r.choice(ODD_GOS))
                self.pending.append([self.fen, False, "odd"])
        # Keep open-ended searches short so that the queue never overflows.
        if self.pending and self.pending[0][1] and r.random() < 0.6:
            time.sleep(r.random() * 0.05)
            self.release()
        self.drain(0.0)
        if r.random() < 0.5:
            self.settle(120)

    def finish(self):
        while self.pending or self.readies:
            if self.pending and self.pending[0][1]:
                self.release()
            self.settle(120)
        self.send("quit")
        try:
            status = self.engine.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("engine did not end after quit")
        if status != 0:
            raise Failure("engine ended with status %d (a sanitizer report?)" % status)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    steps = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    threads = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    if threads > 1:
        DEFAULTS.append("setoption name Threads value %d" % threads)
        OPTIONS.append(("Threads", lambda r: str(r.choice([threads, threads, 1, threads + 1]))))
    driver = Driver(sys.argv[1], seed)
    try:
        for line in DEFAULTS:
            driver.send(line)
        for _ in range(steps):
            driver.step()
        driver.finish()
    except Failure as failure:
        print("FAILED after %d commands: %s" % (driver.commands, failure))
        return 1
    lat = sorted(driver.latencies) or [0.0]
    print("%d steps, %d commands, %d bestmoves checked, %d isready answered" %
          (steps, driver.commands, driver.bestmoves, len(driver.latencies)))
    print("isready latency ms: median %.1f, 95th percentile %.1f, max %.1f" %
          (1000 * lat[len(lat) // 2], 1000 * lat[int(len(lat) * 0.95)], 1000 * lat[-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
