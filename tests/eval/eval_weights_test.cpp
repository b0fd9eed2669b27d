// The evaluation's weights: every table built from them follows its rule.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "eval/eval.h"
#include "halves.h"

namespace {

// A mobility table paired with the count at which its entries cross zero.
struct Curve {
  std::span<const ScorePair> entries;
  int zeroCount;
};
const Curve CURVES[] = {{KnightMobility, 9}, {BishopMobility, 7}, {RookMobility, 8}, {QueenMobility, 14}};

// Returns -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(MobilityTables, CurvesRiseThroughZeroAtTheirCounts) {
  for (const Curve& curve : CURVES)
    for (int n = 0; n < static_cast<int>(curve.entries.size()); ++n) {
      const auto [open, end] = Halves(curve.entries[n]);
      // Entries are negative below zeroCount, zero at it and positive above it, in both halves.
      const int sign = Sign(n - curve.zeroCount);
      EXPECT_TRUE(Sign(open) == sign && Sign(end) == sign) << "zero at " << curve.zeroCount << ", count " << n;
      if (n > 0) {
        // Each half must rise strictly from one count to the next.
        EXPECT_TRUE(OpenValue(curve.entries[n - 1]) < open && EndValue(curve.entries[n - 1]) < end) << n;
      }
    }
}

// Every entry must be a rounded multiple of sqrt(n + 1.5) - sqrt(zero + 1.5), so within one
// millipawn of the least-squares fit of that shape.
TEST(MobilityTables, CurvesFollowTheSquareRootShape) {
  for (const Curve& curve : CURVES)
    for (auto half : {OpenValue, EndValue}) {
      const int size = static_cast<int>(curve.entries.size());
      // The shape is zero at zeroCount, which matches the sign rule of the previous test.
      const auto shape = [&](int n) { return std::sqrt(n + 1.5) - std::sqrt(curve.zeroCount + 1.5); };
      // dot / norm is the least-squares scale of the shape against this half's entries.
      double dot = 0, norm = 0;
      for (int n = 0; n < size; ++n) {
        dot += shape(n) * half(curve.entries[n]);
        norm += shape(n) * shape(n);
      }
      for (int n = 0; n < size; ++n)
        EXPECT_NEAR(half(curve.entries[n]), dot / norm * shape(n), 1.0)
            << "zero at " << curve.zeroCount << ", count " << n;
    }
  // Listed spot values pin the scale, which the fit alone leaves free.
  EXPECT_EQ(Halves(QueenMobility[16]), std::pair(29, 43));
  EXPECT_EQ(Halves(KnightMobility[0]), std::pair(-548, -470));
}

TEST(PawnStructureTables, EveryFileMaskPaysForIslandsBeyondTheFirst) {
  // Files a, c, f and h form four islands, three beyond the first: 3 × -30 and 3 × -60.
  EXPECT_EQ(Halves(PawnIslandPenalty[0b10100101]), std::pair(-90, -180));  // files a, c, f, h
  for (int mask = 0; mask < 256; ++mask) {
    int islands = 0;
    for (int file = 0; file < 8; ++file)
      if ((mask >> file & 1) && (file == 0 || !(mask >> (file - 1) & 1))) ++islands;
    // The first island is free, and an empty mask pays nothing.
    const int extra = islands > 1 ? islands - 1 : 0;
    EXPECT_EQ(Halves(PawnIslandPenalty[mask]), std::pair(-30 * extra, -60 * extra)) << "mask " << mask;
  }
}

TEST(PawnStructureTables, ShelterAndStormAreOpeningOnly) {
  const int shelter[] = {0, 270, 220, 100, 50, 0, 0, 0};
  const int storm[] = {60, 0, 0, 60, 130, 450, 0, 0};
  const int count[] = {180, 120, 60, 0, -60, -120, -180, -240};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Halves(KingShelter[i]), std::pair(shelter[i], 0)) << i;
    EXPECT_EQ(Halves(PawnStorm[i]), std::pair(storm[i], 0)) << i;
    EXPECT_EQ(Halves(ShelterCount[i]), std::pair(count[i], 0)) << i;
  }
}

// Nine ranks are indexed 0 to 8.
TEST(PassedPawnTables, ListedValuesAndRankShapes) {
  const std::pair<int, int> base[] = {{0, 35},    {0, 70},      {90, 175},    {270, 350},  {540, 595},
                                      {900, 910}, {1350, 1295}, {1890, 1750}, {2520, 2275}};
  const std::pair<int, int> pathWeights[] = {{10, 60}, {9, 54}, {8, 48}, {5, 30}};
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(Halves(PassedPawnBase[r]), base[r]) << "rank " << r;
    // Rank 1 gives zero, and rank 0 gives a negative pair.
    EXPECT_EQ(Halves(PassedPawnSupported[r]), std::pair(20 * (r - 1), 40 * (r - 1))) << "rank " << r;
    // Ranks 0 and 1 give zero. Rank 6 gives 30 and 120.
    EXPECT_EQ(Halves(PassedPawnStopEmpty[r]), std::pair(r * (r - 1), 4 * r * (r - 1))) << "rank " << r;
    for (int path = 0; path < 4; ++path)
      EXPECT_EQ(Halves(PassedPawnPath[path][r]),
                std::pair(pathWeights[path].first * r * (r - 1), pathWeights[path].second * r * (r - 1)))
          << "class " << path << " rank " << r;
  }
  // Class 0 at rank 6 is 10 × 30 and 60 × 30.
  EXPECT_EQ(Halves(PassedPawnPath[0][6]), std::pair(300, 1800));
}

TEST(TermTables, PerCountTermsScaleWithTheCount) {
  struct Term {
    std::span<const ScorePair> table;
    int open;
    int end;
  };
  const Term terms[] = {{ExposedPawn, -35, -35},
                        {DoubledPawn, -140, -170},
                        {BackwardPawn, -35, -45},
                        {IsolatedPawn, -60, -84},
                        {PawnPhalanx, 20, 0},
                        {BishopEnemyPawnsOnColour, 20, 20},
                        {BishopOwnPawnsOnColour, -20, -20},
                        {RookFileOpenness, 36, 0},
                        {PawnAttacksPiece, 84, 140},
                        {PieceAttacksUndefended, 30, 30}};
  for (const Term& term : terms)
    for (int n = 0; n < static_cast<int>(term.table.size()); ++n)
      EXPECT_EQ(Halves(term.table[n]), std::pair(term.open * n, term.end * n)) << term.open << "/" << term.end;
}

TEST(TermTables, PawnCountAdjustmentsAndDistance) {
  const int distance[] = {390, 270, 180, 120, 90, 60, 30, 0};
  for (int n = 0; n < 9; ++n) {
    EXPECT_EQ(Halves(KnightPawnAdjust[n]), std::pair(25 * n - 125, 25 * n - 125)) << n;  // 0 at five pawns
    // The rook adjustment mirrors the knight's, crossing zero at five pawns with the opposite
    // sign.
    EXPECT_EQ(Halves(RookPawnAdjust[n]), std::pair(125 - 25 * n, 125 - 25 * n)) << n;
    if (n < 8) {
      // Distance has eight entries and scores only in the ending.
      EXPECT_EQ(Halves(DistanceScore[n]), std::pair(0, distance[n])) << n;
    }
  }
}

TEST(TermTables, TempoBonusRoundsHalfUpAndSaturates) {
  const int listed[] = {20, 23, 26, 29, 32, 35, 38, 40, 43, 46, 49, 52, 55,
                        58, 61, 64, 67, 70, 73, 75, 78, 81, 84, 87, 90};
  // The listed values match 20 + 70p/24 rounded half up: phase 6 gives 37.5, listed as 38. Phases
  // past 24 keep 90.
  for (int p = 0; p < 64; ++p) EXPECT_EQ(TempoBonus[p], p <= 24 ? listed[p] : 90) << "phase " << p;
}

}  // namespace
