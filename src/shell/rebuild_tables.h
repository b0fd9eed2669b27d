// Rebuilding every table derived from the evaluation parameters.
#pragma once

// Ending table, king-safety curve, the evaluation's derived tables, then empties the caches
// that hold scores. Runs at start-up and whenever a king-safety parameter changes.
void RebuildTables();
