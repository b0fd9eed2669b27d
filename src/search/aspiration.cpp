// Aspiration: the window of an iteration and its widening after a fail-high or fail-low.
#include "search/aspiration.h"

#include <algorithm>
#include <cstdlib>

#include "search/score.h"
#include "search/search_thread.h"

namespace {

// The least half-width of a window, centipawns.
constexpr int ASPIRATION_MIN_DELTA = 16;
// A window that failed grows to this many times its width, on the side it failed on.
constexpr double WINDOW_GROWTH = 1.5;

}  // namespace

Window AspirationWindow(int last, int before, int earlier) {
  const int swing = std::abs(last - before) + std::abs(before - earlier);
  const int delta = std::max(swing / 2 + ASPIRATION_MIN_DELTA, ASPIRATION_MIN_DELTA);
  return {std::max(last - delta, -INFINITE_SCORE), std::min(last + delta, INFINITE_SCORE)};
}

int SearchWithAspiration(Position& root, Window window, int depth, const RootMoveSet& allowed, PvLine& pv) {
  auto [alpha, beta] = window;
  int score = RootSearch(root, alpha, beta, depth, pv, allowed);
  if (stopFlag) return score;
  // A window already open at the end it failed on cannot widen further: stop there, so no
  // score at or beyond the bounds can loop forever.
  if (score >= beta) {
    while (score >= beta && beta < INFINITE_SCORE && !stopFlag) {
      const int width = beta - alpha;
      alpha = std::max(score - 1, -INFINITE_SCORE);
      beta = std::min(static_cast<int>(score - 1 + WINDOW_GROWTH * width), INFINITE_SCORE);
      score = RootSearch(root, alpha, beta, depth, pv, allowed);
      // A fail-high that then fails low is unstable: settle it with the full window, whose
      // score is exact, so no further widening follows.
      if (!stopFlag && score <= alpha) return RootSearch(root, -INFINITE_SCORE, INFINITE_SCORE, depth, pv, allowed);
    }
  } else if (score <= alpha) {
    while (score <= alpha && alpha > -INFINITE_SCORE && !stopFlag) {
      const int width = beta - alpha;
      beta = std::min(score + 1, INFINITE_SCORE);
      alpha = std::max(static_cast<int>(score + 1 - WINDOW_GROWTH * width), -INFINITE_SCORE);
      score = RootSearch(root, alpha, beta, depth, pv, allowed);
      if (!stopFlag && score >= beta) return RootSearch(root, -INFINITE_SCORE, INFINITE_SCORE, depth, pv, allowed);
    }
  }
  return score;
}
