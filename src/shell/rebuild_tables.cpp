// RebuildTables: the evaluation tables in their dependency order.
#include "shell/rebuild_tables.h"

#include "eval/eval.h"
#include "search/search.h"

void RebuildTables() {
  BuildEndingTable();
  BuildKingSafetyCurve();
  BuildEvalTables();
  // No score computed under the old parameters may survive.
  ClearTransTable();
  ClearPawnTable();
  ClearEvalCache();
}
