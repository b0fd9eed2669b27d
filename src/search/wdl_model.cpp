// The win/draw/loss model: W = 1 / (1 + exp((a - v) / b)), L = the same for -v, D the rest, with
// a (the score at which a win is as likely as not) and b (how fast the chance grows) cubics of
// the material left.
#include "search/wdl_model.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "search/tablebase.h"

namespace {

// Fitted by tools/wdl_fit.py to the 1017 self-play games of tools/wdl_games.pgn.xz (131118 scored
// moves; 2 s + 0.02 s a game; 497 with Hash 1024, 297 of them two threads against one and 200 in
// Chess960; 520 on one thread each with Hash 16; the 9 lost on time left out); x = material / 58.
constexpr std::array<double, 4> WIN_HALF_SCORE = {10.4198, -70.1783, -0.4501, 175.6733};
constexpr std::array<double, 4> WIN_SLOPE = {-26.1247, 20.7470, 33.3607, 60.8625};
constexpr int LEAST_MATERIAL = 17;
constexpr int MOST_MATERIAL = 78;
constexpr double MATERIAL_SCALE = 58.0;
// The slope never falls below this, whatever the cubic gives at the ends of the range.
constexpr double LEAST_SLOPE = 1.0;

double Cubic(const std::array<double, 4>& p, double x) { return ((p[0] * x + p[1]) * x + p[2]) * x + p[3]; }

}  // namespace

int WdlMaterial(const Position& pos) {
  int material = 0;
  for (int side = WHITE; side <= BLACK; ++side)
    material += PopCount(pos.pieces[side][PAWN]) + 3 * PopCount(pos.pieces[side][KNIGHT] | pos.pieces[side][BISHOP]) +
                5 * PopCount(pos.pieces[side][ROOK]) + 9 * PopCount(pos.pieces[side][QUEEN]);
  return material;
}

Wdl WdlOfScore(int score, int material) {
  if (score >= TB_WIN_THRESHOLD) return {1000, 0, 0};
  if (score <= -TB_WIN_THRESHOLD) return {0, 0, 1000};
  const double x = std::clamp(material, LEAST_MATERIAL, MOST_MATERIAL) / MATERIAL_SCALE;
  const double a = std::max(Cubic(WIN_HALF_SCORE, x), 0.0);
  const double b = std::max(Cubic(WIN_SLOPE, x), LEAST_SLOPE);
  const auto chance = [a, b](double v) { return 1000.0 / (1.0 + std::exp((a - v) / b)); };
  const int win = static_cast<int>(std::lround(chance(score)));
  // Rounding may take the two past 1000 when a draw is all but out of the question.
  const int loss = std::min(static_cast<int>(std::lround(chance(-score))), 1000 - win);
  return {win, 1000 - win - loss, loss};
}
