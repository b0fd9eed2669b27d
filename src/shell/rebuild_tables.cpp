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

void RebuildTables() {
  BuildEndingTable();
  BuildKingSafetyCurve();
  BuildEvalTables();
  // No score computed under the old parameters may survive.
  ClearTransTable();
  ClearPawnTable();
  ClearEvalCache();
}

void ClearSearchMemory() {
  ClearTransTable();
  ClearHistory();
  ClearKillers();
  ClearPawnTable();
  ClearEvalCache();
}
