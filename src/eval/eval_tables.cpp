// The king-safety options, the tables built from them, and their builders.
#include <climits>

#include "eval/eval.h"

int ksQuadMilliK = 20;
int ksQuadMultiplier = 3000;
EvalTables evalTables;

namespace {

// Options are stored unchecked, so an absurd K or M can make 1 + x zero or push an entry
// beyond int; such entries read INT_MIN, which is what the processor's truncating conversion
// gives for an infinite or out-of-range value, instead of undefined behaviour.
int KingSafetyCurveEntry(int units, int milliK, int multiplier) {
  const double x = static_cast<double>(units - 1) * milliK / 1000.0;
  if (1.0 + x == 0.0) return INT_MIN;
  const double q = x / (1.0 + x);
  const double rounded = multiplier * q * q + 0.5;  // add a half, then truncate toward zero
  if (rounded <= INT_MIN - 1.0 || rounded >= INT_MAX + 1.0) return INT_MIN;
  return static_cast<int>(rounded);
}

}  // namespace

void BuildKingSafetyCurve() {
  evalTables.kingSafetyCurve[0] = 0;
  for (int units = 1; units < KING_SAFETY_UNITS; ++units)
    evalTables.kingSafetyCurve[units] = KingSafetyCurveEntry(units, ksQuadMilliK, ksQuadMultiplier);
}

void BuildEvalTables() {
  // Five times the curve, wrapping in 32 bits like the rest of the pair arithmetic when M is absurd.
  for (int units = 0; units < KING_SAFETY_UNITS; ++units)
    evalTables.kingSafetyScore[units] =
        MakeScorePair(static_cast<int>(5U * static_cast<unsigned>(evalTables.kingSafetyCurve[units])), 0);
}
