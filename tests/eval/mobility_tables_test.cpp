// Mobility curves: zero crossings, growth and the square-root shape they were rounded from.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "eval/eval.h"
#include "halves.h"

namespace {

struct Curve {
  std::span<const ScorePair> entries;
  int zeroCount;
};
const Curve CURVES[] = {{KnightMobility, 9}, {BishopMobility, 7}, {RookMobility, 8}, {QueenMobility, 14}};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(MobilityTables, CurvesRiseThroughZeroAtTheirCounts) {
  for (const Curve& curve : CURVES)
    for (int n = 0; n < static_cast<int>(curve.entries.size()); ++n) {
      const auto [open, end] = Halves(curve.entries[n]);
      const int sign = Sign(n - curve.zeroCount);
      EXPECT_TRUE(Sign(open) == sign && Sign(end) == sign) << "zero at " << curve.zeroCount << ", count " << n;
      if (n > 0) {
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
      const auto shape = [&](int n) { return std::sqrt(n + 1.5) - std::sqrt(curve.zeroCount + 1.5); };
      double dot = 0, norm = 0;
      for (int n = 0; n < size; ++n) {
        dot += shape(n) * half(curve.entries[n]);
        norm += shape(n) * shape(n);
      }
      for (int n = 0; n < size; ++n)
        EXPECT_NEAR(half(curve.entries[n]), dot / norm * shape(n), 1.0)
            << "zero at " << curve.zeroCount << ", count " << n;
    }
  EXPECT_EQ(Halves(QueenMobility[16]), std::pair(29, 43));
  EXPECT_EQ(Halves(KnightMobility[0]), std::pair(-548, -470));
}

}  // namespace
