// The king-safety options, the tables built from them, and their builders.
#include <algorithm>

#include "eval/eval.h"

int ksQuadMilliK = 20;
int ksQuadMultiplier = 3000;
EvalTables evalTables;

namespace {

// The options are stored as given; the curve clamps them so that 1 + x never reaches zero
// and five times the largest entry still fits a score lane. The defaults lie well inside.
constexpr int MAX_MILLI_K = 1000;
constexpr int MAX_MULTIPLIER = 100000;

int KingSafetyCurveEntry(int units, int milliK, int multiplier) {
  const double x = static_cast<double>(units - 1) * milliK / 1000.0;
  const double q = x / (1.0 + x);
  return static_cast<int>(multiplier * q * q + 0.5);  // add a half, then truncate
}

}  // namespace

void BuildKingSafetyCurve() {
  evalTables.kingSafetyCurve[0] = 0;
  for (int units = 1; units < KING_SAFETY_UNITS; ++units)
    evalTables.kingSafetyCurve[units] = KingSafetyCurveEntry(units, std::clamp(ksQuadMilliK, 0, MAX_MILLI_K),
                                                             std::clamp(ksQuadMultiplier, 0, MAX_MULTIPLIER));
}

void BuildEvalTables() {
  for (int units = 0; units < KING_SAFETY_UNITS; ++units)
    evalTables.kingSafetyScore[units] = MakeScorePair(KING_SAFETY_SCALE * evalTables.kingSafetyCurve[units], 0);
}
