// Time budgets: how long one move may take, from the clock values of "go".
#pragma once

// The budget in seconds for a move with `remaining` seconds on the clock, `increment` per
// move and `movesToGo` moves to the next control (0: sudden death), less `overhead`.
double ClockBudget(double remaining, double increment, int movesToGo, double overhead);

// The longest a move on the clock may take, in seconds: four budgets, but never more than
// half of what is left once a reserve for the GUI's and the pipes' delays is kept back, so a
// short clock is not lost to the time the move takes to reach the GUI.
double ClockHardLimit(double budget, double remaining);

// What a move on the clock may take, seconds, once `moveOverhead` (the "Move Overhead"
// option) is kept back from it: the budget less the overhead, and a hard limit computed from
// that budget and the clock less the overhead. A move gets at least MINIMUM_MOVE_SECONDS.
constexpr double MINIMUM_MOVE_SECONDS = 0.001;
struct MoveTimes {
  double budget;
  double hardLimit;
};
MoveTimes ClockMoveTimes(double budget, double remaining, double moveOverhead);

// A fixed move time ("movetime") less the overhead, at least MINIMUM_MOVE_SECONDS.
double FixedMoveTime(double moveTime, double moveOverhead);

// The search's decision times, absolute clock readings.
struct Deadlines {
  double start;
  double hard;      // the search stops at once
  double easy;      // an easy move may be played from here on
  double normal;    // a stable best move is played from here on
  double unstable;  // even an unstable one from here on
};

Deadlines MakeDeadlines(double start, double budget);
