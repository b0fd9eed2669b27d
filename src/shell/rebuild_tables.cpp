// RebuildTables (the evaluation tables in their dependency order) and ClearSearchMemory.
#include "shell/rebuild_tables.h"

#include "board/position.h"
#include "eval/eval.h"
#include "search/search.h"

void InitEngineTables() {
  InitBoardTables();
  InitZobrist();
  BuildKpkBitbase();
  RebuildTables();
}

namespace {

void EmptyCaches(SearchThread&, EvalCaches& caches) { EmptyEvalCaches(caches); }

void ForgetSearches(SearchThread& thread, EvalCaches& caches) {
  ClearHistory(thread);
  ClearKillers(thread);
  EmptyEvalCaches(caches);
}

}  // namespace

void RebuildTables() {
  BuildEndingTable();
  BuildKingSafetyCurve();
  BuildEvalTables();
  // No score computed under the old parameters may survive, in any thread's caches: a helper
  // would otherwise store them in the shared table.
  ClearTransTable();
  ForEachThread(EmptyCaches);
}

void ClearSearchMemory() {
  ClearTransTable();
  ForEachThread(ForgetSearches);
}
