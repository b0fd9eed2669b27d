// The static evaluation: one score in centipawns for the side to move.
#pragma once

#include <array>

#include "eval/pawn_table.h"
#include "eval/score_pair.h"

struct Position;

// value / divisor, halves rounded away from zero.
constexpr int DivideRoundingHalfAway(int value, int divisor) {
  return value >= 0 ? (value + divisor / 2) / divisor : -((divisor / 2 - value) / divisor);
}
static_assert(DivideRoundingHalfAway(-5, 10) == -1 && DivideRoundingHalfAway(5, 10) == 1);

// The largest evaluation in centipawns. The search reads anything beyond 31800 as a mate, so
// king-safety settings pushed to their limits must not reach it.
constexpr int EVAL_LIMIT = 30000;

// Centipawns from the side to move's view, within +-EVAL_LIMIT. Writes the evaluation cache
// and the pawn table.
int Evaluate(const Position& pos);

// The same score computed without reading the evaluation cache (it is still written).
int EvaluateUncached(const Position& pos);

// EvaluateUncached as built for every x86-64 processor; EvaluateUncached uses a build for
// processors with popcnt where the processor has it. The two must agree (the tests compare them).
int EvaluatePortable(const Position& pos);

// Per-side terms accumulated into the side's ScorePair, in millipawns.
enum EvalTerm : int {
  TERM_CASTLING,
  TERM_KNIGHTS,  // pawn-count adjustment, outpost
  TERM_BISHOPS,  // pawns on the bishop's colour
  TERM_ROOKS,    // pawn-count adjustment, open files, seventh rank, behind passed pawns
  TERM_MOBILITY,
  TERM_KING_SAFETY,  // the side's attack on the enemy king
  TERM_PAWN_THREATS,
  TERM_PASSED_PAWNS,
  TERM_THREATS,  // enemy pieces under attack, own minor pieces left hanging
  TERM_BISHOP_PAIR,
  TERM_COUNT
};

// Everything the evaluation computed, for the "eval" command and for tests.
struct EvalTrace {
  std::array<std::array<ScorePair, TERM_COUNT>, 2> terms;  // [side][term]
  std::array<PawnTerms, 2> pawnTerms;                      // [side]
  std::array<ScorePair, 2> material;                       // material and piece squares, each side's own view
  bool special;                                            // an ending evaluator gave the score
  double endingScale;                                      // from the ending table (1.0 when none applies)
  int endingBonus;                                         // 1/24 millipawns, white's view
  int phase;                                               // clamped to 24
  int blended;                                             // S after the blend, 1/24 millipawns, white's view
  bool oppositeBishops;
  double scale;  // the scale finally applied
  int scaled;    // S after every scaling step
  int tempo;     // millipawns, for the side to move
  int result;    // centipawns, side to move
};

// Evaluates with every term recorded (the evaluation cache is not read).
int EvaluateTraced(const Position& pos, EvalTrace& trace);
