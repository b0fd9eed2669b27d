"""Helpers for the tools that drive engines: a UCI process with a reader thread, and an oracle
that uses a second engine process to say which position a command leaves and which moves are
legal there (the tools trust the engine's own perft-tested move generator for that)."""
import queue
import re
import subprocess
import threading
import time


# A line of "go perft 1": a legal move and its count.
MOVE_COUNT = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?: \d+$")


def board_of(placement):
    """The pieces of a FEN placement field by square name ("e1": "K", ...)."""
    board = {}
    for rank_index, row in enumerate(placement.split("/")):
        file = 0
        for c in row:
            if c.isdigit():
                file += int(c)
            else:
                board["abcdefgh"[file] + str(8 - rank_index)] = c
                file += 1
    return board


class Failure(Exception):
    pass


class Engine:
    """A process whose output lines are collected by a thread, with arrival times."""

    def __init__(self, path, transcript=None):
        self.process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.transcript = transcript
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            if self.transcript:
                self.transcript.write("< " + line)
            self.lines.put((time.time(), line.rstrip("\n")))
        self.lines.put((time.time(), None))

    def send(self, line):
        if self.process.poll() is not None:
            raise Failure("engine ended (status %s) before: %s" % (self.process.returncode, line))
        if self.transcript:
            self.transcript.write("> " + line + "\n")
        try:
            self.process.stdin.write(line + "\n")
            self.process.stdin.flush()
        except BrokenPipeError:
            raise Failure("engine closed its input before: %s" % line)

    def resident_kb(self):
        """The process's resident memory in kB (-1 when the system does not say)."""
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return -1

    def next_line(self, timeout):
        try:
            stamp, line = self.lines.get(timeout=timeout)
        except queue.Empty:
            return None, None
        if line is None:
            raise Failure("engine output ended (status %s)" % self.process.wait())
        return stamp, line


class Oracle:
    """The same engine, asked which position a command leaves and which moves are legal."""

    def __init__(self, path, chess960=False):
        self.engine = Engine(path)
        self.engine.send("setoption name Hash value 1")
        self.engine.send("setoption name OwnBook value false")
        if chess960:
            self.engine.send("setoption name UCI_Chess960 value true")
        self.cache = {}
        self.walks = {}

    def _until(self, prefix):
        lines = []
        while True:
            _, line = self.engine.next_line(60)
            if line is None:
                raise Failure("oracle timed out")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def fen_after(self, position_command, previous=None):
        """The position in force after the command; `previous` is what was in force before (a
        rejected command keeps it)."""
        if previous:
            self.engine.send("position fen " + previous)
        self.engine.send(position_command)
        self.engine.send("d")
        self.engine.send("isready")  # marks the end of the board print
        return [l for l in self._until("readyok") if l.startswith("Fen: ")][0][5:]

    def legal(self, fen):
        if fen not in self.cache:
            self.engine.send("position fen " + fen)
            self.engine.send("go perft 1")
            self.engine.send("isready")
            self.cache[fen] = [l.split(":")[0] for l in self._until("readyok") if ": " in l
                               and not l.startswith("Nodes")]
        return self.cache[fen]

    def walk(self, fen, moves):
        """The positions along `moves` played from `fen`, as far as the moves are legal: for the
        start and after each legal move, (FEN, legal moves, in check). A list one longer than
        the number of leading legal moves. Lines walked before are remembered (forget_walks
        forgets them), so lines that share a beginning are walked from where they part."""
        known = 0
        for count in range(len(moves), -1, -1):
            if (fen, tuple(moves[:count])) in self.walks:
                known = count
                break
        else:
            self.walks[(fen, ())] = self._walk(fen, [])[0]
        walked = [self.walks[(fen, tuple(moves[:count]))] for count in range(known + 1)]
        if known < len(moves) and len(walked) == known + 1:
            for offset, record in enumerate(self._walk(walked[-1][0], moves[known:])[1:], start=known + 1):
                self.walks[(fen, tuple(moves[:offset]))] = record
                walked.append(record)
        return walked

    def forget_walks(self):
        self.walks = {}

    def _walk(self, fen, moves):
        """walk() without the memory: one round trip, however long the line."""
        for count in range(len(moves) + 1):
            self.engine.send("position fen %s%s" % (fen, " moves " + " ".join(moves[:count]) if count else ""))
            self.engine.send("d")
            self.engine.send("go perft 1")
        self.engine.send("isready")
        records = []
        for line in self._until("readyok"):
            if line.startswith("Fen: "):
                records.append([line[5:], [], False])
            elif line == "In check: yes":
                records[-1][2] = True
            elif MOVE_COUNT.match(line):
                records[-1][1].append(line.split(":")[0])
        walked = [tuple(records[0])]
        for move, record in zip(moves, records[1:]):
            if move not in walked[-1][1]:
                break
            walked.append(tuple(record))
        return walked

    def fen_after_move(self, fen, move):
        return self.fen_after("position fen %s moves %s" % (fen, move))

    def in_check(self, fen):
        self.engine.send("position fen " + fen)
        self.engine.send("d")
        self.engine.send("isready")
        return "In check: yes" in self._until("readyok")

    def quit(self):
        self.engine.send("quit")
        self.engine.process.wait()
