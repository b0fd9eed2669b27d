// The caches an evaluation writes, one set per search thread: the evaluation cache and the
// pawn table are not safe to share, so every search thread evaluates into its own.
#pragma once

#include <array>
#include <cstdint>

#include "eval/eval_cache.h"
#include "eval/pawn_table.h"

struct EvalCaches {
  std::array<EvalCacheEntry, EVAL_CACHE_SIZE> evalCache;
  std::array<PawnEntry, PAWN_TABLE_SIZE> pawnTable;
  // Pawn-table probes and hits since the caches were made; never reset.
  std::uint64_t pawnProbes;
  std::uint64_t pawnHits;
};

// The main thread's caches: zero at load, emptied by the table rebuild at start-up before
// anything is evaluated.
extern EvalCaches mainEvalCaches;
// The caches of the thread running this code; a search helper points it at its own.
extern thread_local EvalCaches* evalCaches;

// Empties both caches of `caches` (a fresh set, or one whose scores may be stale).
void EmptyEvalCaches(EvalCaches& caches);
