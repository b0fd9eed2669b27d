// The evaluation cache: probe, store and the empty state.
#include "eval/eval_cache.h"

#include "eval/thread_caches.h"

namespace {

// Keeps one final score per slot in the running thread's table: a key's low 12 bits pick one of
// 4096 slots, a probe hits only when both key halves match, and a store overwrites the slot.
EvalCacheEntry& SlotOf(std::uint64_t key) {
  return evalCaches->evalCache[static_cast<std::uint32_t>(key) & (EVAL_CACHE_SIZE - 1)];
}

}  // namespace

bool ProbeEvalCache(std::uint64_t key, int& score) {
  const EvalCacheEntry& entry = SlotOf(key);
  // Keys sharing their low 12 bits share a slot, so the high half tells them apart.
  if (entry.keyLow != static_cast<std::uint32_t>(key) || entry.keyHigh != static_cast<std::uint32_t>(key >> 32))
    return false;
  score = entry.score;
  return true;
}

void StoreEvalCache(std::uint64_t key, int score) {
  // Stores without checking what the slot held.
  SlotOf(key) = {static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32), score, 0};
}

void ClearEvalCache() { ClearEvalCache(*evalCaches); }

void ClearEvalCache(EvalCaches& caches) {
  for (int slot = 0; slot < EVAL_CACHE_SIZE; ++slot) caches.evalCache[slot] = EmptyEvalCacheEntry(slot);
}
