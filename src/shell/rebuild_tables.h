// Rebuilding every table derived from the evaluation parameters.
#pragma once

// King-safety curve, then the evaluation's derived tables. Runs at start-up and whenever a
// king-safety parameter changes.
void RebuildTables();
