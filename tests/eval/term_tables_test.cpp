// Single-term tables: per-count terms, pawn-count adjustments, distance and tempo.
#include <gtest/gtest.h>

#include <span>

#include "eval/eval.h"
#include "halves.h"

namespace {

// Entry n must equal n times the per-unit pair, so entry 0 is always zero; the whole span is
// checked, whatever its size.
TEST(TermTables, PerCountTermsScaleWithTheCount) {
  struct Term {
    std::span<const ScorePair> table;
    int open;
    int end;
  };
  const Term terms[] = {{PawnPenalty35x35, -35, -35}, {PawnPenalty140x170, -140, -170},
                        {PawnPenalty35x45, -35, -45}, {PawnPenalty60x84, -60, -84},
                        {PawnBonus20x0, 20, 0},       {CountPenalty50x80, -50, -80},
                        {SliderBonus20x20, 20, 20},   {SliderPenalty20x20, -20, -20},
                        {SliderBonus36x115, 36, 115}, {SliderBonus36x0, 36, 0},
                        {PawnThreat, 84, 140},        {AttackSetBonus, 30, 30},
                        {CountBonus10x10, 10, 10}};
  for (const Term& term : terms)
    for (int n = 0; n < static_cast<int>(term.table.size()); ++n)
      EXPECT_EQ(Halves(term.table[n]), std::pair(term.open * n, term.end * n)) << term.open << "/" << term.end;
}

TEST(TermTables, PawnCountAdjustmentsAndDistance) {
  // Distance scores count only in the endgame and fall to zero at index 7.
  const int distance[] = {390, 270, 180, 120, 90, 60, 30, 0};
  for (int n = 0; n < 9; ++n) {
    // Knights lose 25 for each pawn below five and gain 25 for each above it: 0 pawns gives -125
    // and 8 pawns gives 75. Rooks get the mirror image.
    EXPECT_EQ(Halves(KnightPawnAdjust[n]), std::pair(25 * n - 125, 25 * n - 125)) << n;  // 0 at five pawns
    EXPECT_EQ(Halves(RookPawnAdjust[n]), std::pair(125 - 25 * n, 125 - 25 * n)) << n;
    // DistanceScore is checked only for indices 0 to 7.
    if (n < 8) {
      EXPECT_EQ(Halves(DistanceScore[n]), std::pair(0, distance[n])) << n;
    }
  }
}

TEST(TermTables, TempoBonusRoundsHalfUpAndSaturates) {
  // Phases 0 to 24 step from 20 to 90 by 70/24, rounded half up: phase 6 gives 37.5, listed as 38,
  // and phase 18 gives 72.5, listed as 73.
  const int listed[] = {20, 23, 26, 29, 32, 35, 38, 40, 43, 46, 49, 52, 55,
                        58, 61, 64, 67, 70, 73, 75, 78, 81, 84, 87, 90};
  // Phases 25 to 63 must all stay at 90.
  for (int p = 0; p < 64; ++p) EXPECT_EQ(TempoBonus[p], p <= 24 ? listed[p] : 90) << "phase " << p;
}

}  // namespace
