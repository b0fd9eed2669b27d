// Rebuilding every table derived from the evaluation parameters, and forgetting what searches learnt.
#pragma once

// Ending table, king-safety curve, the evaluation's derived tables, then empties the caches
// that hold scores. Runs at start-up and whenever a king-safety parameter changes.
void RebuildTables();

// Forgets everything searches have learnt: the transposition table, killers, history and
// gains, the evaluation cache and the pawn table ("Clear Hash", and the bench between positions).
void ClearSearchMemory();
