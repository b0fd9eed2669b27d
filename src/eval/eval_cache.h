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

// Written by StoreEvalCache (the evaluation, for results that went through the general
// terms) and emptied by ClearEvalCache whenever the evaluation's tables are rebuilt.
// Starts empty; a new game does not clear it.
extern std::array<EvalCacheEntry, EVAL_CACHE_SIZE> EvalCache;

// The stored score of `key` (the Position's full key), when its slot holds that key.
[[nodiscard]] inline bool ProbeEvalCache(std::uint64_t key, int& score) {
  const EvalCacheEntry& entry = EvalCache[static_cast<std::uint32_t>(key) & (EVAL_CACHE_SIZE - 1)];
  if (entry.keyLow != static_cast<std::uint32_t>(key) || entry.keyHigh != static_cast<std::uint32_t>(key >> 32))
    return false;
  score = entry.score;
  return true;
}

// Replaces whatever the key's slot held.
inline void StoreEvalCache(std::uint64_t key, int score) {
  EvalCache[static_cast<std::uint32_t>(key) & (EVAL_CACHE_SIZE - 1)] = {
      static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32), score, 0};
}

void ClearEvalCache();
