// Rebuilding every table derived from the evaluation parameters, and forgetting what searches learnt.
#pragma once

// Every table built at start-up, in its order: the board's line tables, the hashing keys,
// the KPK bitbase, then RebuildTables. Start-up, tests, benchmarks and fuzzers all use it.
void InitEngineTables();

// Ending table, king-safety curve, the evaluation's derived tables, then empties the caches
// that hold scores (the table and every search thread's caches). Runs at start-up and
// whenever a king-safety parameter changes; only between searches.
void RebuildTables();

// Forgets everything searches have learnt: the transposition table and every search thread's
// killers, history and gains, evaluation cache and pawn table ("Clear Hash", and the bench
// between positions). Only between searches.
void ClearSearchMemory();
