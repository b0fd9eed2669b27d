// Levels of play: the plan of each Elo, and the choice among a level's lines.
#include "shell/strength.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "search/score.h"

std::mt19937 strengthRandom;

namespace {

// Anchor levels, weakest first, to be matched against a reference engine's own levels; the plans
// between them are interpolated (the node budget geometrically). nodes: budget; temperature and maxLoss: centipawns.
struct Anchor {
  int elo;
  double nodes;
  double temperature;
  double maxLoss;
};
constexpr std::array<Anchor, 4> ANCHORS = {{
    {1350, 40, 90, 300},
    {1800, 400, 60, 200},
    {2200, 4000, 30, 120},
    {2600, 40000, 12, 60},
}};
static_assert(ANCHORS.front().elo == MIN_ELO && ANCHORS.back().elo == MAX_ELO);

constexpr int LINES = 4;

}  // namespace

StrengthPlan PlanForElo(int elo) {
  elo = std::clamp(elo, MIN_ELO, MAX_ELO);
  std::size_t upper = 1;
  while (upper + 1 < ANCHORS.size() && ANCHORS[upper].elo < elo) ++upper;
  const Anchor& a = ANCHORS[upper - 1];
  const Anchor& b = ANCHORS[upper];
  const double t = static_cast<double>(elo - a.elo) / (b.elo - a.elo);
  const double nodes = a.nodes * std::pow(b.nodes / a.nodes, t);
  return {static_cast<std::uint64_t>(std::lround(nodes)), LINES,
          static_cast<int>(std::lround(a.temperature + t * (b.temperature - a.temperature))),
          static_cast<int>(std::lround(a.maxLoss + t * (b.maxLoss - a.maxLoss)))};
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
