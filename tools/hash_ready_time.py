#!/usr/bin/env python3
"""How ready a big table is when the engine says "readyok", next to a reference engine, all in
one run with the engines alternated (the system's cost of handing out gigabytes varies from run
to run, so each figure is the best of the runs, medians beside it):

- start-up to the first "readyok" with the default Hash, and the resident memory then;
- "setoption name Hash value N" + "isready" to "readyok", and the resident memory right after
  (ready means present: at least the table's size);
- the first "go infinite" after it, stopped at 1000 ms: its nodes per second as a share of the
  same search with Hash 64 (medians), and how long after "stop" its "bestmove" comes;
- the same after "Clear Hash" + "isready" on the used table.

Usage: tools/hash_ready_time.py [--megabytes N] [--runs K] ENGINE REFERENCE
Example: tools/hash_ready_time.py --megabytes 4096 --runs 5 build/sarvik /usr/games/stockfish
"""
import argparse
import statistics
import time

from uci_engine import Engine, Failure

SEARCH_SECONDS = 1.0
# Goals: the table ready in at most this share of the reference's time; the first search at
# least this share of a small table's speed; the answer this soon after "stop".
READY_SHARE = 0.5
SPEED_SHARE = 0.7
STOP_SECONDS = 0.05


def until(engine, prefix, timeout=120):
    """The arrival time of the first line starting with `prefix`, and the lines up to it."""
    lines = []
    while True:
        stamp, line = engine.next_line(timeout)
        if line is None:
            raise Failure("no %s within %d s" % (prefix, timeout))
        lines.append(line)
        if line.startswith(prefix):
            return stamp, lines


def ready(engine, *commands):
    """Seconds from the first command to the "readyok" after them."""
    start = time.time()
    for command in commands:
        engine.send(command)
    engine.send("isready")
    stamp, _ = until(engine, "readyok")
    return stamp - start


def infinite_search(engine):
    """Nodes per second of a "go infinite" stopped after SEARCH_SECONDS, and the seconds from
    "stop" to "bestmove"."""
    engine.send("position startpos")
    start = time.time()
    engine.send("go infinite")
    time.sleep(SEARCH_SECONDS)
    stopped = time.time()
    engine.send("stop")
    stamp, lines = until(engine, "bestmove")
    nodes = 0
    for line in lines:
        words = line.split()
        if "nodes" in words:
            nodes = int(words[words.index("nodes") + 1])
    return nodes / (stopped - start), stamp - stopped


def start(path):
    """A started engine, its start-up time to "readyok" and its resident memory then."""
    begin = time.time()
    engine = Engine(path)
    engine.send("uci")
    until(engine, "uciok")
    engine.send("isready")
    stamp, _ = until(engine, "readyok")
    engine.send("setoption name OwnBook value false")
    return engine, stamp - begin, engine.resident_kb()


def quit_engine(engine):
    engine.send("quit")
    engine.process.wait()


def measure_big(path, megabytes, searches):
    engine, startup, rest_kb = start(path)
    row = {"startup": startup, "rest_kb": rest_kb}
    row["ready"] = ready(engine, "setoption name Hash value %d" % megabytes)
    row["ready_kb"] = engine.resident_kb()
    if searches:
        row["nps"], row["stop"] = infinite_search(engine)
    row["clear"] = ready(engine, "setoption name Clear Hash")
    row["clear_kb"] = engine.resident_kb()
    if searches:
        row["clear_nps"], row["clear_stop"] = infinite_search(engine)
    quit_engine(engine)
    return row


def measure_small(path):
    engine, _, _ = start(path)
    ready(engine, "setoption name Hash value 64")
    nps, _ = infinite_search(engine)
    quit_engine(engine)
    return nps


def best(rows, key, low=True):
    values = [row[key] for row in rows]
    return (min(values) if low else max(values)), statistics.median(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--megabytes", type=int, default=4096)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("engine")
    parser.add_argument("reference")
    args = parser.parse_args()
    ours, theirs, small = [], [], []
    for run in range(args.runs):
        # Alternated, and the order turned each run, so neither always follows the other.
        order = [(args.engine, ours, True), (args.reference, theirs, False)]
        for path, rows, searches in order if run % 2 == 0 else reversed(order):
            rows.append(measure_big(path, args.megabytes, searches))
        small.append(measure_small(args.engine))
    table_kb = args.megabytes * 1024
    small_nps = statistics.median(small)
    goals = []

    def report(text, ok):
        goals.append(ok)
        print("%-76s %s" % (text, "ok" if ok else "MISSED"))

    print("%d runs, engines alternated; best (median)" % args.runs)
    for label, key in (("Hash %d + isready" % args.megabytes, "ready"), ("Clear Hash + isready", "clear")):
        mine, mine_median = best(ours, key)
        ref, ref_median = best(theirs, key)
        report("%s: %.0f ms (%.0f), reference %.0f ms (%.0f): share %.2f <= %.2f"
               % (label, mine * 1000, mine_median * 1000, ref * 1000, ref_median * 1000, mine / ref,
                  READY_SHARE), mine <= READY_SHARE * ref)
        kb = min(row[key + "_kb"] for row in ours)
        report("  resident right after readyok: %d MB >= the table's %d MB" % (kb // 1024, args.megabytes),
               kb >= table_kb)
    for label, prefix in (("first go infinite after Hash", ""), ("first go infinite after Clear Hash", "clear_")):
        # Speeds are compared by their medians: a best-of would favour the noisier side.
        nps, nps_median = best(ours, prefix + "nps", low=False)
        report("  %s: %.0f nps (best %.0f), Hash 64 %.0f: share %.2f >= %.2f"
               % (label, nps_median, nps, small_nps, nps_median / small_nps, SPEED_SHARE),
               nps_median >= SPEED_SHARE * small_nps)
        late = max(row[prefix + "stop"] for row in ours)
        report("    bestmove at most %.0f ms after stop (worst of the runs)" % (late * 1000), late <= STOP_SECONDS)
    startup, startup_median = best(ours, "startup")
    ref_startup, _ = best(theirs, "startup")
    print("start-up to readyok with the default Hash: %.0f ms (%.0f), reference %.0f ms"
          % (startup * 1000, startup_median * 1000, ref_startup * 1000))
    print("resident at rest with the default Hash: %d MB, reference %d MB"
          % (min(row["rest_kb"] for row in ours) // 1024, min(row["rest_kb"] for row in theirs) // 1024))
    print("all goals met" if all(goals) else "some goals missed")


if __name__ == "__main__":
    main()
