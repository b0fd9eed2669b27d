// Budget formulas and the deadlines derived from a budget.
#include "shell/time_budget.h"

#include <algorithm>

#include "platform/log.h"

namespace {

constexpr double MINIMUM_BUDGET = 0.005;
// Seconds kept back for the delay between our "bestmove" and the GUI stopping our clock.
constexpr double LATENCY_RESERVE = 0.02;
// The search gets at least this long, whatever the clock says.
constexpr double MINIMUM_HARD_LIMIT = 0.001;

}  // namespace

double ClockBudget(double remaining, double increment, int movesToGo, double overhead) {
  if (movesToGo != 0) {
    const double goal = remaining / (movesToGo + 5);
    LogMessage("We have %8.1f seconds to make %d moves = %8.1f goal\n", remaining, movesToGo, goal);
    return std::max(goal, MINIMUM_BUDGET);
  }
  const double rest = std::max(remaining - increment, 0.0);
  const double goal = 0.9 * increment + rest / (increment > 0.00001 ? 32 : 40) - overhead;
  return std::max(std::min(goal, remaining / 6), MINIMUM_BUDGET);
}

double ClockHardLimit(double budget, double remaining) {
  return std::min(4.0 * budget, std::max((remaining - LATENCY_RESERVE) / 2, MINIMUM_HARD_LIMIT));
}

MoveTimes ClockMoveTimes(double budget, double remaining, double moveOverhead) {
  const double kept = std::max(budget - moveOverhead, MINIMUM_MOVE_SECONDS);
  return {kept, ClockHardLimit(kept, std::max(remaining - moveOverhead, 0.0))};
}

double FixedMoveTime(double moveTime, double moveOverhead) {
  return std::max(moveTime - moveOverhead, MINIMUM_MOVE_SECONDS);
}

Deadlines MakeDeadlines(double start, double budget) {
  return {start, start + 4.0 * budget, start + 0.064 * budget, start + 0.65 * budget, start + 2.5 * budget};
}
