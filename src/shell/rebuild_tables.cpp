// RebuildTables: the evaluation tables in their dependency order.
#include "shell/rebuild_tables.h"

#include "eval/eval.h"

void RebuildTables() {
  // The material-signature tables come first here once the ending tables exist.
  BuildKingSafetyCurve();
  BuildEvalTables();
}
