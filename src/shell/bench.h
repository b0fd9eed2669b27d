// The bench: fixed searches whose node count is the engine's signature.
#pragma once

// Searches every bench position to `depth` plies from cleared tables with default settings
// and prints one line per position, then "Nodes searched: N" and "N nodes M nps". With one
// thread (the default) the count is the engine's signature; more threads (for measuring
// speed) make it vary from run to run.
void RunBench(int depth, int threads = 1);

// Set while the bench runs: input waits until it is done, so that its searches are never
// interrupted and the lines after "bench" are executed after it.
extern int benchRunning;

// The depth the bench uses when none is given.
constexpr int DEFAULT_BENCH_DEPTH = 9;
