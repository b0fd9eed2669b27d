// Tables that follow the king-safety options, and the builders that refresh them.
#pragma once

#include <array>

#include "eval/score_pair.h"

// King-attack units index both tables; the evaluation must keep its count below this.
constexpr int KING_SAFETY_UNITS = 100;

struct EvalTables {
  // M x q^2 with q = x / (1 + x), x = (units - 1) x K / 1000: slow for the first attackers,
  // then rising steeply and flattening out towards M. Millipawns, [king-attack units].
  std::array<int, KING_SAFETY_UNITS> kingSafetyCurve;
  // The attacker's opening-only bonus, 5 x the curve, [king-attack units].
  std::array<ScorePair, KING_SAFETY_UNITS> kingSafetyScore;
};

// Refills kingSafetyCurve from ksQuadMilliK and ksQuadMultiplier.
void BuildKingSafetyCurve();
// Refills the tables derived from the curve; run after BuildKingSafetyCurve. The other
// evaluation tables depend on nothing and are fixed at compile time.
void BuildEvalTables();
