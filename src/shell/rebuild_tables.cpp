// RebuildTables: the evaluation tables in their dependency order.
#include "shell/rebuild_tables.h"

#include "eval/eval.h"

void RebuildTables() {
  BuildEndingTable();
  BuildKingSafetyCurve();
  BuildEvalTables();
  // No score computed under the old parameters may survive. The transposition table is
  // cleared here too once the search exists.
  ClearPawnTable();
  ClearEvalCache();
}
