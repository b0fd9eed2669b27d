// The one door from the search to the shell: what the search reads of the shell while it
// runs. It includes nothing of the shell; the shell defines all of it (search_control.cpp
// and the command loop).
#pragma once

#include <atomic>
#include <cstdint>

// Reads at most one line from standard input and executes it. Before the first "go" it
// waits for a line; after it, it returns at once when no whole line is pending. The search
// polls it; a "stop" it reads sets the search's stop flag.
void HandleInput();

// Seconds, monotonic; whole seconds when "-cpu" was given on the command line.
double Clock();

// Set by "go ponder", cleared by "ponderhit": while set, no limit stops the search. Read by
// every search thread.
extern std::atomic<int> ponderingFlag;
// Set by the think driver for the first iteration, which must complete: no input is read and
// no limit applies. Read by every search thread.
extern std::atomic<int> pollingSuppressed;
// Set by "go nodes"; all ones means no limit.
extern std::uint64_t nodeLimit;
// Clock reading at which the search stops at once; set by the think driver per search.
extern double hardDeadline;
// The pace of a chosen strength (UCI_LimitStrength): its nodes spread over its time at this many
// a second from paceStart (a Clock reading); 0 for full strength. Set by the think driver per
// search.
extern double pacedNodesPerSecond;
extern double paceStart;
