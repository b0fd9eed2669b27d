// Chief header of the evaluation: score pairs, the fixed tables and the option-dependent tables.
#pragma once

#include "eval/ending_evaluators.h"
#include "eval/ending_table.h"
#include "eval/eval_cache.h"
#include "eval/eval_tables.h"
#include "eval/eval_weights.h"
#include "eval/evaluate.h"
#include "eval/kpk_bitbase.h"
#include "eval/pawn_table.h"
#include "eval/psq_table.h"
#include "eval/score_pair.h"
#include "eval/thread_caches.h"

// King-safety curve parameters: K, its steepness in thousandths (default 20), and M, its
// height in millipawns (default 3000). Written only by the "setoption" handler, which then
// runs BuildKingSafetyCurve and BuildEvalTables.
extern int ksQuadMilliK;
extern int ksQuadMultiplier;

// Written only by BuildKingSafetyCurve and BuildEvalTables, at start-up and after a
// king-safety option changes, never during a search.
extern EvalTables evalTables;
