// Budget formulas and the deadlines derived from a budget.
#include "shell/time_budget.h"

#include <algorithm>

#include "platform/log.h"

namespace {

// Times in seconds.

// A budget never falls below this.
constexpr double MINIMUM_BUDGET = 0.005;
// With moves to go, the clock is shared as if this many more moves had to be made.
constexpr int MOVES_TO_GO_RESERVE = 5;
// Sudden death: most of the increment, and a share of the rest of the clock, which is larger
// when an increment keeps refilling it; never more than a part of what is left.
constexpr double INCREMENT_SHARE = 0.9;
constexpr double NO_INCREMENT = 0.00001;
constexpr int MOVES_LEFT_WITH_INCREMENT = 32;
constexpr int MOVES_LEFT_WITHOUT_INCREMENT = 40;
constexpr int LARGEST_CLOCK_SHARE = 6;
// Seconds kept back for the delay between our "bestmove" and the GUI stopping our clock.
constexpr double LATENCY_RESERVE = 0.02;
// The search gets at least this long, whatever the clock says.
constexpr double MINIMUM_HARD_LIMIT = 0.001;
// The decision times, in budgets from the start: the hard stop, an easy move, a stable best
// move, an unstable one.
constexpr double HARD_BUDGETS = 4.0;
constexpr double EASY_MOVE_BUDGETS = 0.064;
constexpr double STABLE_MOVE_BUDGETS = 0.65;
constexpr double UNSTABLE_MOVE_BUDGETS = 2.5;

}  // namespace

double ClockBudget(double remaining, double increment, int movesToGo, double overhead) {
  if (movesToGo != 0) {
    const double goal = remaining / (movesToGo + MOVES_TO_GO_RESERVE);
    LogMessage("We have %8.1f seconds to make %d moves = %8.1f goal\n", remaining, movesToGo, goal);
    return std::max(goal, MINIMUM_BUDGET);
  }
  const double rest = std::max(remaining - increment, 0.0);
  const int movesLeft = increment > NO_INCREMENT ? MOVES_LEFT_WITH_INCREMENT : MOVES_LEFT_WITHOUT_INCREMENT;
  const double goal = INCREMENT_SHARE * increment + rest / movesLeft - overhead;
  return std::max(std::min(goal, remaining / LARGEST_CLOCK_SHARE), MINIMUM_BUDGET);
}

double ClockHardLimit(double budget, double remaining) {
  return std::min(HARD_BUDGETS * budget, std::max((remaining - LATENCY_RESERVE) / 2, MINIMUM_HARD_LIMIT));
}

MoveTimes ClockMoveTimes(double budget, double remaining, double moveOverhead) {
  const double kept = std::max(budget - moveOverhead, MINIMUM_MOVE_SECONDS);
  return {kept, ClockHardLimit(kept, std::max(remaining - moveOverhead, 0.0))};
}

double FixedMoveTime(double moveTime, double moveOverhead) {
  return std::max(moveTime - moveOverhead, MINIMUM_MOVE_SECONDS);
}

Deadlines MakeDeadlines(double start, double budget) {
  return {start, start + HARD_BUDGETS * budget, start + EASY_MOVE_BUDGETS * budget,
          start + STABLE_MOVE_BUDGETS * budget, start + UNSTABLE_MOVE_BUDGETS * budget};
}
