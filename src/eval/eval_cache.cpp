// The evaluation cache's storage and its empty state.
#include "eval/eval_cache.h"

namespace {

constexpr std::array<EvalCacheEntry, EVAL_CACHE_SIZE> EmptyEvalCache() {
  std::array<EvalCacheEntry, EVAL_CACHE_SIZE> cache{};
  for (int slot = 0; slot < EVAL_CACHE_SIZE; ++slot) cache[slot] = EmptyEvalCacheEntry(slot);
  return cache;
}

}  // namespace

// Constant-initialised: empty from the start without code running before main.
constinit std::array<EvalCacheEntry, EVAL_CACHE_SIZE> EvalCache = EmptyEvalCache();

void ClearEvalCache() {
  for (int slot = 0; slot < EVAL_CACHE_SIZE; ++slot) EvalCache[slot] = EmptyEvalCacheEntry(slot);
}
