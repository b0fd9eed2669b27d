// The main thread's evaluation caches and the pointer to the running thread's.
#include "eval/thread_caches.h"

EvalCaches mainEvalCaches;
constinit thread_local EvalCaches* evalCaches = &mainEvalCaches;

void EmptyEvalCaches(EvalCaches& caches) {
  ClearEvalCache(caches);
  ClearPawnTable(caches);
}
