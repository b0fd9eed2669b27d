// The king-safety curve and its score table, rebuilt from the two options.
#include <gtest/gtest.h>

#include <climits>

#include "eval/eval.h"
#include "halves.h"

namespace {

// Each test rebuilds the curve and its score table from the two options, K and M, held in
// ksQuadMilliK and ksQuadMultiplier. SetUp and TearDown both restore the defaults 20 and 3000, so
// later tests see the default tables whatever a test changed.
class KingSafetyTest : public ::testing::Test {
 protected:
  static void Build(int milliK, int multiplier) {
    ksQuadMilliK = milliK;
    ksQuadMultiplier = multiplier;
    BuildKingSafetyCurve();
    // The score table is checked against the curve, so it is rebuilt after the curve.
    BuildEvalTables();
  }
  void SetUp() override { Build(20, 3000); }
  void TearDown() override { Build(20, 3000); }
  // A reference into evalTables, so it shows every rebuild without being fetched again.
  const std::array<int, KING_SAFETY_UNITS>& curve = evalTables.kingSafetyCurve;
};

TEST_F(KingSafetyTest, DefaultsGiveTheListedCurveAndFiveTimesItInTheOpening) {
  const int head[] = {0, 0, 1, 4, 10, 16, 25, 34, 45, 57, 70};
  for (int n = 0; n < 11; ++n) EXPECT_EQ(curve[n], head[n]) << "units " << n;
  EXPECT_EQ(curve[97], 1297);
  EXPECT_EQ(curve[98], 1306);
  EXPECT_EQ(curve[99], 1315);
  for (int n = 0; n < KING_SAFETY_UNITS; ++n) {
    if (n > 0) {
      EXPECT_LE(curve[n - 1], curve[n]) << "units " << n;
    }
    // The opening half is five times the curve and the ending half is zero.
    EXPECT_EQ(Halves(evalTables.kingSafetyScore[n]), std::pair(5 * curve[n], 0)) << "units " << n;
  }
}

TEST_F(KingSafetyTest, RebuildFollowsChangedOptions) {
  // Copied before any rebuild, because curve changes in place.
  const std::array<int, KING_SAFETY_UNITS> defaults = curve;
  Build(0, 3000);
  for (int n = 0; n < KING_SAFETY_UNITS; ++n) EXPECT_EQ(evalTables.kingSafetyScore[n], 0U) << "units " << n;
  // Doubling K reaches the same x at half the units.
  Build(40, 3000);
  // n runs from 1 to 50, so 50 units at K 40 are compared with 99 units at the default.
  for (int n = 1; 2 * n - 1 < KING_SAFETY_UNITS; ++n) EXPECT_EQ(curve[n], defaults[2 * n - 1]) << "units " << n;
  // Doubling M doubles the curve up to rounding.
  Build(20, 6000);
  for (int n = 0; n < KING_SAFETY_UNITS; ++n) EXPECT_NEAR(curve[n], 2 * defaults[n], 1) << "units " << n;
  EXPECT_EQ(OpenValue(evalTables.kingSafetyScore[99]), 5 * curve[99]);
}

// Options outside 0..1000 (K) and 0..100000 (M) act as the nearest bound.
TEST_F(KingSafetyTest, AbsurdOptionsAreClampedIntoRange) {
  Build(-1000, 3000);
  // K clamped to 0 makes every entry zero.
  for (int n = 0; n < KING_SAFETY_UNITS; ++n) EXPECT_EQ(curve[n], 0) << "units " << n;
  Build(1000, 100000);
  const std::array<int, KING_SAFETY_UNITS> highest = curve;
  Build(5000, INT_MAX);
  // Both options sit past their bounds, so the curve equals the one built at the bounds.
  EXPECT_EQ(curve, highest);
  EXPECT_LE(curve[99], 100000);
  EXPECT_EQ(OpenValue(evalTables.kingSafetyScore[99]), 5 * curve[99]);
  Build(20, -5);
  // M of -5 acts as 0.
  EXPECT_EQ(curve[99], 0);
}

}  // namespace
