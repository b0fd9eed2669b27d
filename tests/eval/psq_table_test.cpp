// Material plus piece-square table: black's negated mirror, file symmetry and the printed values.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "halves.h"

namespace {

TEST(PsqTable, BlackIsTheNegatedMirrorAndFilesEToHMirrorDToA) {
  for (int kind = 0; kind < 8; ++kind)
    for (int s = 0; s < 64; ++s) {
      // s ^ 56 flips the rank, so Black's entry on a square is the negation of White's on the
      // square mirrored vertically.
      const auto [open, end] = Halves(PSQ[WHITE][kind][s ^ 56]);
      EXPECT_EQ(Halves(PSQ[BLACK][kind][s]), std::pair(-open, -end)) << "kind " << kind << " square " << s;
      // s ^ 7 reverses the file, so for instance d4 must equal e4 and a1 must equal h1.
      EXPECT_EQ(PSQ[WHITE][kind][s], PSQ[WHITE][kind][s ^ 7]) << "kind " << kind << " square " << s;
      // Kinds ALL and 7 must hold zero on every square.
      if (kind == ALL || kind == 7) {
        EXPECT_EQ(PSQ[WHITE][kind][s], 0U);
      }
    }
}

// Totals over all 64 squares, summed from the full printed tables: any mistyped cell shows.
TEST(PsqTable, BoardTotalsMatchThePrintedTables) {
  // Indexed by kind - PAWN, covering the six kinds from PAWN to KING; the king totals are
  // negative.
  const std::pair<int, int> totals[] = {{52900, 68560},   {215840, 246696}, {230064, 255916},
                                        {320896, 397280}, {626192, 754192}, {-30492, -27648}};
  for (int kind = PAWN; kind <= KING; ++kind) {
    std::pair<int, int> sum{0, 0};
    // Each half is summed separately, so an error in one half cannot be offset by the other.
    for (ScorePair pair : PSQ[WHITE][kind]) {
      sum.first += OpenValue(pair);
      sum.second += EndValue(pair);
    }
    EXPECT_EQ(sum, totals[kind - PAWN]) << "kind " << kind;
  }
  // Single cells fix where values sit, which the totals alone cannot show.
  EXPECT_EQ(Halves(PSQ[WHITE][PAWN][D1]), std::pair(800, 1050));
  EXPECT_EQ(Halves(PSQ[WHITE][BISHOP][F6]), std::pair(3684, 4028));
  EXPECT_EQ(Halves(PSQ[WHITE][ROOK][E8]), std::pair(5096, 6200));
  EXPECT_EQ(Halves(PSQ[WHITE][QUEEN][B7]), std::pair(9800, 11800));
  EXPECT_EQ(Halves(PSQ[WHITE][KING][D5]), std::pair(-738, 0));
}

}  // namespace
