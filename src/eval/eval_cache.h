// The evaluation cache: final evaluation results of recently evaluated positions.
#pragma once

#include <array>
#include <cstdint>

//  offset  size  field
//   0       4    keyLow    low 32 bits of the position key
//   4       4    keyHigh   high 32 bits
//   8       4    score     centipawns, side-to-move view
//  12       4    (not used)
struct EvalCacheEntry {
  std::uint32_t keyLow;
  std::uint32_t keyHigh;
  std::int32_t score;
  std::int32_t unused;
};
static_assert(sizeof(EvalCacheEntry) == 16);

constexpr int EVAL_CACHE_SIZE = 4096;

// An empty slot holds a keyLow whose low 12 bits name another slot. Every key probed in a
// slot has that slot's number there, so an empty slot never matches, not even the key 0
// that an all-zero entry would claim.
constexpr EvalCacheEntry EmptyEvalCacheEntry(int slot) { return {static_cast<std::uint32_t>(slot ^ 1), 0, 0, 0}; }

struct EvalCaches;

// The evaluation cache of the running thread (thread_caches.h): written by StoreEvalCache
// (the evaluation, for results that went through the general terms), emptied by
// ClearEvalCache whenever the evaluation's tables are rebuilt or "Clear Hash" asks. A new
// game does not clear it.

// The stored score of `key` (the Position's full key), when its slot holds that key.
[[nodiscard]] bool ProbeEvalCache(std::uint64_t key, int& score);

// Replaces whatever the key's slot held.
void StoreEvalCache(std::uint64_t key, int score);

// Empties the running thread's cache, or the given set's.
void ClearEvalCache();
void ClearEvalCache(EvalCaches& caches);
