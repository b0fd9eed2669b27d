// Move budgets from the clock, and the hard limit that keeps a short clock from running out.
#include "shell/time_budget.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TimeBudgetTest, WorkedBudgets) {
  EXPECT_DOUBLE_EQ(ClockBudget(60, 0, 0, 0), 1.5);
  EXPECT_NEAR(ClockBudget(60, 1, 0, 0), 0.9 + 59.0 / 32, 1e-12);
  EXPECT_DOUBLE_EQ(ClockBudget(10, 0, 20, 0), 0.4);
  EXPECT_DOUBLE_EQ(ClockBudget(6, 0, 1, 0), 1.0);
  EXPECT_DOUBLE_EQ(ClockBudget(0, 0, 0, 0), 0.005);
  EXPECT_DOUBLE_EQ(ClockBudget(60, 0, 0, 20), 0.005);  // the overhead eats the whole goal
  EXPECT_DOUBLE_EQ(ClockBudget(1, 0, 0, 0), 0.025);
}

TEST(TimeBudgetTest, HardLimitIsFourBudgetsOnAnOrdinaryClock) {
  EXPECT_DOUBLE_EQ(ClockHardLimit(ClockBudget(60, 0, 0, 0), 60), 6.0);
  EXPECT_DOUBLE_EQ(ClockHardLimit(ClockBudget(10, 0.1, 0, 0), 10), 4 * ClockBudget(10, 0.1, 0, 0));
}

// Four budgets may be two thirds of a short clock; the limit leaves at least 10 ms for the
// answer to reach the GUI on every clock from 20 ms up, with any increment or moves to go.
TEST(TimeBudgetTest, ShortClocksKeepAReserve) {
  for (double remaining = 0.02; remaining < 30; remaining *= 1.1)
    for (const double increment : {0.0, 0.01, 0.1, 1.0})
      for (const int movesToGo : {0, 1, 5, 40}) {
        const double limit = ClockHardLimit(ClockBudget(remaining, increment, movesToGo, 0), remaining);
        EXPECT_LE(limit + 0.01, remaining) << remaining << " " << increment << " " << movesToGo;
        EXPECT_GE(limit, 0.001);
      }
  EXPECT_DOUBLE_EQ(ClockHardLimit(0.005, 0.0), 0.001);  // nothing left: the shortest search
}

// "Move Overhead" comes off every move's time: none changes nothing; any other value shortens
// the budget by itself and keeps it back from the clock, down to the shortest search.
TEST(TimeBudgetTest, MoveOverheadIsKeptBackFromEveryMove) {
  for (const double remaining : {0.05, 1.0, 10.0, 300.0})
    for (const double increment : {0.0, 0.1}) {
      const double budget = ClockBudget(remaining, increment, 0, 0);
      const MoveTimes none = ClockMoveTimes(budget, remaining, 0);
      EXPECT_EQ(none.budget, budget);
      EXPECT_EQ(none.hardLimit, ClockHardLimit(budget, remaining));
      for (const double overhead : {0.01, 0.1, 5.0}) {
        const MoveTimes kept = ClockMoveTimes(budget, remaining, overhead);
        EXPECT_DOUBLE_EQ(kept.budget, std::max(budget - overhead, MINIMUM_MOVE_SECONDS));
        EXPECT_LE(kept.hardLimit, std::max(std::max(remaining - overhead, 0.0) / 2, MINIMUM_MOVE_SECONDS));
        EXPECT_GE(kept.hardLimit, MINIMUM_MOVE_SECONDS);
      }
    }
  EXPECT_EQ(FixedMoveTime(2.0, 0), 2.0);
  EXPECT_DOUBLE_EQ(FixedMoveTime(2.0, 0.5), 1.5);
  EXPECT_EQ(FixedMoveTime(2.0, 5.0), MINIMUM_MOVE_SECONDS);
}

}  // namespace
