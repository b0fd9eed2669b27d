// Play at a chosen strength (UCI_LimitStrength, UCI_Elo): how a level searches and how it picks
// its move.
//
// A weaker player is weak because it sees less, not because it throws pieces away now and then.
// So a level searches a few lines (MultiPV) within a budget of nodes that shrinks the lower it is,
// and so sees fewer tactics and less of the plan; then it picks among the lines its own search
// scores near the best, more loosely the lower it is, never one its search sees losing more than
// the level's limit. Its budget of nodes does not depend on the clock, so a level below the top
// plays alike at every time control and on every machine; and it spends it over a natural share
// of its time (about what the full engine uses), so it never moves at once, and never past the
// time the full engine would have. The top level is the full search on one thread.
#pragma once

#include <cstdint>
#include <random>

// The Elo range of UCI_Elo, meant on the scale of Stockfish's own UCI_Elo (README, "Playing
// strength").
constexpr int MIN_ELO = 1350;
constexpr int MAX_ELO = 2100;

struct StrengthPlan {
  std::uint64_t nodes;  // the search's node budget
  int lines;            // the lines searched at once
  int temperature;      // centipawns: the spread of the choice among the lines
  int maxLoss;          // centipawns: no line further below the best is played
};

// The plan of a level (clamped to MIN_ELO..MAX_ELO).
StrengthPlan PlanForElo(int elo);

// The line to play, of `count` lines scored `scores` (best first, centipawns from the side to
// move): one within plan.maxLoss of the best, each with a weight that falls by e for every
// plan.temperature centipawns it lies below the best. A mate found is always played.
int ChooseLine(const int* scores, int count, const StrengthPlan& plan, std::mt19937& random);

// Draws the levels' choices; seeded at start-up from the system's entropy, so that two engines
// started in the same second do not play the same games.
extern std::mt19937 strengthRandom;

// The share of a move's time budget over which a level spends its nodes.
constexpr double PACED_BUDGET_SHARE = 0.6;
