#!/usr/bin/env python3
"""Self-play referee: plays games between two UCI engines with real clocks and reports time
forfeits, illegal moves, crashes and hangs, the largest share of its remaining clock that any
single move used, and the principal variations that are not lines the game could take (an
illegal move, or a move after mate, stalemate, threefold repetition or the fifty-move rule,
counting the game's own positions).

Games start from the positions of an EPD file, each played twice with colours swapped. Only
mate, stalemate, threefold repetition, the fifty-move rule and insufficient material end a
game (and a 600-ply cap, counted as a draw); nobody resigns. The engines get "go wtime ...
btime ... winc ... binc ..." with the clock the referee keeps: the time from sending "go" to
reading "bestmove" is charged, and a clock that runs below zero loses on time.

Usage: tools/referee.py [--engine PATH] [--opponent PATH] [--games N] [--tc SECONDS+INCREMENT]
                        [--openings EPD] [--concurrency K] [--hash MB]
                        [--engine-option NAME=VALUE ...] [--opponent-option NAME=VALUE ...] [--chess960]
                        [--engine-to-move] [--each-game] [--pgn FILE]
Example: tools/referee.py --engine build/sarvik --games 200 --tc 1+0.01 --concurrency 2
         tools/referee.py --games 200 --tc 10+0.1 --engine-option Threads=2   (2 threads v 1)
The result is also given as the first engine's Elo difference with its 95% error margin.
With --chess960 both engines (and the referee's own move oracle) play Fischer Random chess
(UCI_Chess960), from tools/openings960.epd unless --openings says otherwise. With
--engine-to-move each start position is played once, the engine taking the side to move (to
see it convert won positions).
"""
import argparse
import math
import os
import sys
import threading
import time

import pgn
from uci_engine import Engine, Failure, Oracle, board_of

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_PLIES = 600
START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def parse_tc(text):
    base, _, increment = text.partition("+")
    return float(base), float(increment or 0)


def insufficient(placement):
    pieces = [c for c in placement if c.isalpha() and c not in "kK"]
    if any(c in "pPrRqQ" for c in pieces):
        return False
    return len(pieces) <= 1


class Player:
    """One engine process, restarted after a crash."""

    def __init__(self, path, hash_mb, options=()):
        self.path = path
        self.hash_mb = hash_mb
        self.options = list(options)
        self.engine = None
        self.start()

    def start(self):
        self.engine = Engine(self.path)
        self.engine.send("uci")
        self.wait_for("uciok", 30)
        self.engine.send("setoption name Hash value %d" % self.hash_mb)
        self.engine.send("setoption name OwnBook value false")
        self.engine.send("setoption name Ponder value false")
        for option in self.options:
            name, _, value = option.partition("=")
            self.engine.send("setoption name %s value %s" % (name, value))

    def wait_for(self, prefix, timeout, seen=None):
        """The first line starting with `prefix` and its arrival time; the lines before it go
        into `seen` when one is given."""
        deadline = time.time() + timeout
        while True:
            stamp, line = self.engine.next_line(max(0.0, deadline - time.time()))
            if line is None:
                raise Failure("no %s within %.0f s" % (prefix, timeout))
            if line.startswith(prefix):
                return stamp, line
            if seen is not None:
                seen.append(line)

    def new_game(self):
        if self.engine.process.poll() is not None:
            self.start()
        self.engine.send("ucinewgame")
        self.engine.send("isready")
        self.wait_for("readyok", 30)

    def stop(self):
        try:
            self.engine.send("quit")
            self.engine.process.wait(timeout=10)
        except Exception:
            self.engine.process.kill()


def position_key(fen, legal):
    """What makes positions the same for the repetition rule: the pieces, the side to move,
    the castling rights and an en-passant square only when a pawn can take there."""
    fields = fen.split()
    if fields[3] != "-":
        board = board_of(fields[0])
        pawn = "P" if fields[1] == "w" else "p"
        if not any(move[2:4] == fields[3] and board.get(move[:2]) == pawn for move in legal):
            fields[3] = "-"
    return " ".join(fields[:4])


def pv_fault(oracle, fen, seen, pv):
    """Why a principal variation sent in the position `fen` (with the game's earlier positions
    counted in `seen`) is not a line the game could take, or None: a move that is not legal, or
    a move after the game has ended by mate, stalemate, threefold repetition or the fifty-move
    rule."""
    walked = oracle.walk(fen, pv)
    counts = dict(seen)
    for index, (position, legal, in_check) in enumerate(walked):
        key = position_key(position, legal)
        counts[key] = counts.get(key, 0) + 1
        if index == 0 or index == len(pv):
            continue
        ended = ("checkmate" if in_check else "stalemate") if not legal else \
            "threefold repetition" if counts[key] >= 3 else \
            "the fifty-move rule" if int(position.split()[4]) >= 100 else None
        if ended:
            return "continues after %s at %s" % (ended, " ".join(pv[:index]))
    if len(walked) <= len(pv):
        return "illegal %s after %s" % (pv[len(walked) - 1], " ".join(pv[:len(walked) - 1]) or "the root")
    return None


class Stats:
    def __init__(self):
        self.lock = threading.Lock()
        self.games = 0
        self.score = {"win": 0, "draw": 0, "loss": 0}   # for the first engine
        self.endings = {}
        self.forfeits = {"time": 0, "illegal": 0, "crash": 0, "hang": 0}
        self.faults_by = {"engine": 0, "opponent": 0}
        self.largest_share = 0.0
        self.largest_at = ""
        self.moves = 0
        self.pvs = {"engine": 0, "opponent": 0}
        self.bad_pvs = {"engine": 0, "opponent": 0}

    def record(self, result, ending, fault=None, who=None):
        with self.lock:
            self.games += 1
            self.score[result] += 1
            self.endings[ending] = self.endings.get(ending, 0) + 1
            if fault:
                self.forfeits[fault] += 1
                self.faults_by[who] += 1


def play_game(players, names, start_fen, base, increment, oracle, stats, label, record):
    """players[0] plays White. Returns (result for White: 1, 0.5, 0), ending, fault, faulty index;
    `record` gets (position, its legal moves, the move played, its score comment) for each ply."""
    for player in players:
        player.new_game()
    lines = []  # (who sent it, the position, the positions seen before it, a PV sent there)
    try:
        return play_moves(players, names, start_fen, base, increment, oracle, stats, label, lines, record)
    finally:
        check_pvs(oracle, lines, stats, label)


def move_comment(info, elapsed):
    """The score comment of a move from the engine's last line with a score."""
    for line in reversed(info):
        words = line.split()
        if "score" in words and "depth" in words:
            at = words.index("score")
            if words[at + 1] in ("cp", "mate"):
                return pgn.score_comment(" ".join(words[at + 1:at + 3]), int(words[words.index("depth") + 1]),
                                         elapsed)
    return "book"


def write_pgn(out, lock, oracle, start_fen, record, names_white_first, result, ending, tc, chess960):
    """The game in SAN, each move with its score comment."""
    moves = []
    for index, (fen, legal, move, comment) in enumerate(record):
        after = record[index + 1][0] if index + 1 < len(record) else oracle.fen_after_move(fen, move)
        gives_check = oracle.in_check(after)
        mates = gives_check and not (record[index + 1][1] if index + 1 < len(record) else oracle.legal(after))
        moves.append((pgn.san(fen, move, legal, gives_check, mates), comment))
    text = {1.0: "1-0", 0.0: "0-1"}.get(result, "1/2-1/2")
    headers = [("Event", "Sarvik referee"), ("Site", "?"), ("Date", time.strftime("%Y.%m.%d")), ("Round", "?"),
               ("White", names_white_first[0]), ("Black", names_white_first[1]), ("Result", text)]
    if chess960:
        headers.append(("Variant", "Chess960"))
    if chess960 or start_fen.split()[:4] != START.split()[:4]:
        headers += [("SetUp", "1"), ("FEN", start_fen)]
    headers += [("TimeControl", tc), ("PlyCount", str(len(record))), ("Termination", ending)]
    with lock:
        pgn.write_game(out, headers, moves, text)
        out.flush()


def check_pvs(oracle, lines, stats, label):
    """Every PV the engines sent, checked once the game is over (so that the checks take no
    time from the engines' clocks)."""
    oracle.forget_walks()
    for name, fen, seen, pv in lines:
        fault = pv_fault(oracle, fen, seen, pv)
        with stats.lock:
            stats.pvs[name] += 1
            if fault:
                stats.bad_pvs[name] += 1
                if sum(stats.bad_pvs.values()) <= 10:
                    print("%s: bad PV from the %s in %s: %s (pv %s)" % (label, name, fen, fault, " ".join(pv)),
                          flush=True)


def play_moves(players, names, start_fen, base, increment, oracle, stats, label, pv_lines, record):
    fen = start_fen
    moves = []
    clocks = [base, base]
    seen = {}
    halfmove = 0
    for ply in range(MAX_PLIES):
        side = 0 if fen.split()[1] == "w" else 1
        legal = oracle.legal(fen)
        if not legal:
            if oracle.in_check(fen):
                return (0.0 if side == 0 else 1.0), "mate", None, None
            return 0.5, "stalemate", None, None
        key = position_key(fen, legal)
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3:
            return 0.5, "repetition", None, None
        if halfmove >= 100:
            return 0.5, "fifty moves", None, None
        if insufficient(fen.split()[0]):
            return 0.5, "insufficient material", None, None
        player = players[side]
        engine = player.engine
        loss = 0.0 if side == 0 else 1.0
        try:
            engine.send("position fen %s%s" % (start_fen, " moves " + " ".join(moves) if moves else ""))
            sent = time.time()
            engine.send("go wtime %d btime %d winc %d binc %d" % (
                max(0, int(clocks[0] * 1000)), max(0, int(clocks[1] * 1000)), int(increment * 1000),
                int(increment * 1000)))
            info = []
            stamp, line = player.wait_for("bestmove", clocks[side] + 10, info)
        except Failure as failure:
            crashed = engine.process.poll() is not None
            print("%s: %s %s at ply %d: %s" % (label, names[side], "crashed" if crashed else "hung", ply, failure))
            if not crashed:
                engine.process.kill()
            player.start()
            return loss, "crash" if crashed else "hang", "crash" if crashed else "hang", side
        elapsed = stamp - sent
        share = elapsed / clocks[side] if clocks[side] > 0 else 1.0
        with stats.lock:
            stats.moves += 1
            if share > stats.largest_share:
                stats.largest_share = share
                stats.largest_at = "%s, %s at ply %d: %.3f s of %.3f s" % (label, names[side], ply, elapsed,
                                                                         clocks[side])
        # The seen counts before this position: the check counts it again as the PV's start.
        before = dict(seen)
        before[key] -= 1
        for pv in {info_line.split(" pv ", 1)[1] for info_line in info if " pv " in info_line}:
            pv_lines.append((names[side], fen, before, pv.split()))
        clocks[side] -= elapsed
        if clocks[side] < 0:
            print("%s: %s lost on time at ply %d (%.3f s over)" % (label, names[side], ply, -clocks[side]))
            return loss, "time forfeit", "time", side
        clocks[side] += increment
        move = line.split()[1] if len(line.split()) > 1 else ""
        if move not in legal:
            print("%s: %s played illegal %s in %s" % (label, names[side], line, fen))
            return loss, "illegal move", "illegal", side
        board = board_of(fen.split()[0])
        mover = board.get(move[:2], "")
        taken = board.get(move[2:4], "")
        # In Chess960 castling is written as the king taking its own rook: no capture.
        capture = (taken != "" and taken.isupper() != mover.isupper()) or (mover in "pP" and move[0] != move[2])
        halfmove = 0 if capture or mover in "pP" else halfmove + 1
        record.append((fen, legal, move, move_comment(info, elapsed)))
        moves.append(move)
        fen = oracle.fen_after_move(fen, move)
    return 0.5, "ply cap", None, None


def worker(jobs, args, stats, base, increment, pgn_out, pgn_lock):
    variant = ["UCI_Chess960=true"] if args.chess960 else []
    engine = Player(args.engine, args.hash, variant + args.engine_option)
    opponent = Player(args.opponent or args.engine, args.hash, variant + args.opponent_option)
    oracle = Oracle(args.engine, args.chess960)
    try:
        while True:
            with stats.lock:
                if not jobs:
                    return
                number, fen = jobs.pop(0)
            engine_white = fen.split()[1] == "w" if args.engine_to_move else number % 2 == 0
            players = [engine, opponent] if engine_white else [opponent, engine]
            names = ["engine", "opponent"] if engine_white else ["opponent", "engine"]
            label = "game %d" % (number + 1)
            record = []
            white_score, ending, fault, faulty = play_game(players, names, fen, base, increment, oracle, stats,
                                                           label, record)
            plies = len(record)
            if pgn_out:
                who = [(args.opponent or args.engine) if n == "opponent" else args.engine for n in names]
                write_pgn(pgn_out, pgn_lock, oracle, fen, record, [os.path.basename(w) for w in who], white_score,
                          ending, args.tc, args.chess960)
            score = white_score if engine_white else 1.0 - white_score
            result = "win" if score == 1.0 else "loss" if score == 0.0 else "draw"
            stats.record(result, ending, fault, names[faulty] if fault else None)
            if args.each_game:
                print("%s: the engine (%s) %s by %s in %d plies, from %s" % (
                    label, "White" if engine_white else "Black", {"win": "won", "loss": "lost", "draw": "drew"}[result],
                    ending, plies, fen), flush=True)
            if stats.games % 10 == 0:
                print("%d games: +%d =%d -%d" % (stats.games, stats.score["win"], stats.score["draw"],
                                                 stats.score["loss"]), flush=True)
    finally:
        engine.stop()
        opponent.stop()
        oracle.quit()


def elo_difference(wins, draws, losses):
    """The Elo difference the score shows, and the half-width of its 95% interval (from the
    spread of the game results, by the normal approximation)."""
    games = wins + draws + losses
    if games == 0:
        return 0.0, 0.0

    def elo(score):
        score = min(max(score, 1e-6), 1 - 1e-6)
        return -400.0 * math.log10(1.0 / score - 1.0)

    score = (wins + 0.5 * draws) / games
    variance = (wins * (1 - score) ** 2 + draws * (0.5 - score) ** 2 + losses * score ** 2) / games
    spread = 1.96 * math.sqrt(variance / games)
    return elo(score), (elo(score + spread) - elo(score - spread)) / 2


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--engine", default="build/sarvik")
    parser.add_argument("--opponent", default=None, help="another UCI engine; the engine itself by default")
    parser.add_argument("--games", type=int, default=20)
    parser.add_argument("--tc", default="1+0.01", help="seconds per game + increment per move")
    parser.add_argument("--openings", default=None, help="EPD of start positions")
    parser.add_argument("--concurrency", type=int, default=1)
    parser.add_argument("--hash", type=int, default=16)
    parser.add_argument("--engine-option", action="append", default=[], help="NAME=VALUE, for the first engine")
    parser.add_argument("--opponent-option", action="append", default=[], help="NAME=VALUE, for the opponent")
    parser.add_argument("--chess960", action="store_true", help="Fischer Random chess")
    parser.add_argument("--engine-to-move", action="store_true",
                        help="the engine plays the side to move of each start position, one game each "
                             "(for positions won for that side)")
    parser.add_argument("--each-game", action="store_true", help="a line for every game: result, ending, length")
    parser.add_argument("--pgn", default=None, help="append the games to this PGN file, scores as comments")
    args = parser.parse_args()
    if args.openings is None:
        args.openings = os.path.join(HERE, "openings960.epd" if args.chess960 else "openings.epd")
    base, increment = parse_tc(args.tc)
    with open(args.openings) as source:
        openings = [" ".join(l.split()[:4]) + " 0 1" for l in source if len(l.split()) >= 4]
    if args.engine_to_move:
        jobs = [(n, openings[n % len(openings)]) for n in range(args.games)]
    else:
        jobs = [(n, openings[(n // 2) % len(openings)]) for n in range(args.games)]
    stats = Stats()
    started = time.time()
    pgn_out = open(args.pgn, "a") if args.pgn else None
    pgn_lock = threading.Lock()
    threads = [threading.Thread(target=worker, args=(jobs, args, stats, base, increment, pgn_out, pgn_lock))
               for _ in range(max(1, args.concurrency))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    print()
    print("%d games at %s in %.0f s: engine +%d =%d -%d" % (stats.games, args.tc, time.time() - started,
                                                           stats.score["win"], stats.score["draw"],
                                                           stats.score["loss"]))
    print("endings: " + ", ".join("%s %d" % item for item in sorted(stats.endings.items())))
    print("time forfeits %d, illegal moves %d, crashes %d, hangs %d (engine %d, opponent %d)" % (
        stats.forfeits["time"], stats.forfeits["illegal"], stats.forfeits["crash"], stats.forfeits["hang"],
        stats.faults_by["engine"], stats.faults_by["opponent"]))
    print("principal variations: engine %d, bad %d; opponent %d, bad %d (bad: an illegal move, or moves past "
          "the game's end)" % (stats.pvs["engine"], stats.bad_pvs["engine"], stats.pvs["opponent"],
                               stats.bad_pvs["opponent"]))
    print("moves %d; largest share of the remaining clock used by one move: %.1f%% (%s)" % (
        stats.moves, 100 * stats.largest_share, stats.largest_at))
    elo, margin = elo_difference(stats.score["win"], stats.score["draw"], stats.score["loss"])
    print("engine's Elo difference: %+.1f +- %.1f (95%%)" % (elo, margin))
    return 1 if any(stats.forfeits.values()) or stats.bad_pvs["engine"] else 0


if __name__ == "__main__":
    sys.exit(main())
