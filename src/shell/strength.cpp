// Levels of play: the plan of each Elo, and the choice among a level's lines.
#include "shell/strength.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "search/score.h"

std::mt19937 strengthRandom;

namespace {

// Anchor levels, weakest first, matched against Stockfish 15.1's own levels at 5 s + 0.05 s and
// 10 s + 0.1 s (tools/tune_levels.py, tools/calibrate.sh); the plans between them are
// interpolated, the node budget geometrically. Even Stockfish's lowest levels play sound moves
// often: the bottom anchor keeps the choice tight (a spread of 12) and gives 1400 a budget of 1600
// nodes, as a budget of a few hundred with a looser choice scored about 90 Elo below Stockfish's
// 1400 at 10 s + 0.1 s. The top is the full engine on one thread: Stockfish's upper levels play
// nearly at full strength at such clocks, and its 2000 lies far below them, so the level at 2000
// still searches within a budget. nodes: budget; temperature (the choice's spread) and maxLoss:
// centipawns.
struct Anchor {
  int elo;
  double nodes;
  double temperature;
  double maxLoss;
  double lines;
};
constexpr std::array<Anchor, 4> ANCHORS = {{
    {MIN_ELO, 1070, 12, 94, 4},
    {1800, 40000, 10, 60, 4},
    {2000, 400000, 6, 40, 2},
    {MAX_ELO, 1.0e8, 1, 10, 1},
}};

}  // namespace

StrengthPlan PlanForElo(int elo) {
  elo = std::clamp(elo, MIN_ELO, MAX_ELO);
  std::size_t upper = 1;
  while (upper + 1 < ANCHORS.size() && ANCHORS[upper].elo < elo) ++upper;
  const Anchor& a = ANCHORS[upper - 1];
  const Anchor& b = ANCHORS[upper];
  const double t = static_cast<double>(elo - a.elo) / (b.elo - a.elo);
  const double nodes = a.nodes * std::pow(b.nodes / a.nodes, t);
  const auto between = [t](double low, double high) { return static_cast<int>(std::lround(low + t * (high - low))); };
  return {static_cast<std::uint64_t>(std::llround(nodes)), between(a.lines, b.lines),
          between(a.temperature, b.temperature), between(a.maxLoss, b.maxLoss)};
}

int ChooseLine(const int* scores, int count, const StrengthPlan& plan, std::mt19937& random) {
  if (count <= 1 || scores[0] >= MATE_THRESHOLD) return 0;
  std::array<double, 128> weights{};
  count = std::min(count, static_cast<int>(weights.size()));
  for (int i = 0; i < count; ++i)
    if (scores[0] - scores[i] <= plan.maxLoss)
      weights[i] = std::exp(static_cast<double>(scores[i] - scores[0]) / std::max(plan.temperature, 1));
  std::discrete_distribution<int> pick(weights.begin(), weights.begin() + count);
  return pick(random);
}
