// A uniformly drawn legal move, for tests that walk random games.
#pragma once

#include <random>

#include "board/position.h"

// 0 when the side to move has no legal move.
inline Move RandomLegalMove(const Position& pos, std::mt19937& random) {
  Move legal[MAX_MOVES];
  const int legalCount = GenerateLegal(pos, legal);
  return legalCount ? legal[random() % static_cast<unsigned>(legalCount)] : 0;
}
