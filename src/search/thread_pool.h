// The helper threads of the parallel search: started when the thread count is set, waiting on
// a condition variable between searches, and searching the main thread's root at the same
// time, sharing what they find only through the transposition table.
#pragma once

#include "board/position.h"
#include "eval/thread_caches.h"
#include "platform/capacity.h"
#include "search/root_search.h"
#include "search/search_thread.h"

// The most search threads the "Threads" option allows, the main thread included: what the
// platform has.
constexpr int MAX_THREADS = MAX_SEARCH_THREADS;

// What the helpers search: a copy of the root (its parent line, for repetitions, stays the
// game line, which no command changes during a search), the root moves they may play, the
// last iteration, and whether a new game resets their history.
struct HelperJob {
  Position root;
  RootMoveSet allowed;
  int depthCap;
  bool newGame;
};

// Makes the helpers `count` (the thread count less the main thread): stops and joins the old
// ones, then starts the new ones, each with its own search record and evaluation caches.
// Only between searches.
void SetHelperCount(int count);
int HelperCount();

// Wakes every helper on `job` (the stop flag must be clear) and returns at once.
void StartHelpers(const HelperJob& job);

// Sets the stop flag and waits until every helper has finished its search. Nothing when no
// helper runs.
void StopHelpers();

// The helpers take no part in the next totals (a search without them, such as the bench).
void LeaveHelpersOut();

// Runs `visit` on every search thread's record and evaluation caches, the main thread's first.
// Only between searches.
void ForEachThread(void (*visit)(SearchThread& thread, EvalCaches& caches));

// One helper's search of a job: iterative deepening with aspiration windows, helpers of odd
// number one iteration deeper than the others, until the stop flag or the last iteration.
void HelperSearch(SearchThread& thread, int number, const HelperJob& job);
