// The think driver: iterative deepening, MultiPV, stop decisions and the "bestmove" reply.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/root_search.h"
#include "shell/strength.h"

// A budget or limit that never ends a search, seconds (a year).
constexpr double UNLIMITED_SECONDS = 31622400.0;

// One search as "go" asked for it.
struct SearchRequest {
  int depthCap;              // last iteration, 1..100
  RootMoveSet allowed;       // the root moves to consider
  double budget;             // seconds, for the decision times
  double hardLimit;          // seconds after the start at which the search stops at once
  bool waitForStop;          // infinite or ponder: the answer waits for "stop" (or "ponderhit")
  int mateLimit;             // "go mate N": stop at a mate in at most N moves; 0 = none
  int threads = 1;           // search threads: 1 (the main thread alone), or the main thread and every helper
  int elo = 0;               // a chosen strength (UCI_LimitStrength), 0 for full strength
  StrengthPlan eloTuning{};  // for calibrating: each field above 0 replaces the level's plan's
};

// 1 at load and after a new game; the first search then resets the history and builds the
// reduction tables (and, with a table, clears it).
extern int newGameFlag;
// Set while a search (or its wait for "stop") runs.
extern int searching;
// Set while an infinite or ponder search runs: it ends only on "stop" (or "ponderhit").
extern int openEndedSearch;
// Set when standard input ended during a search: the process ends after the "bestmove".
extern int inputEnded;
// Set by "stop" during a search: unlike a stop at the end of a budget, it also ends a chosen
// strength's wait for the rest of its time.
extern int stopCommanded;

// Searches the position and prints the result. Returns the final score.
int Think(Position& root, const SearchRequest& request);
