// A uniformly drawn legal move, for tests that walk random games.
#pragma once

#include <random>

#include "board/position.h"

// 0 when the side to move has no legal move.
inline Move RandomLegalMove(const Position& pos, std::mt19937& random) {
  Move list[MAX_MOVES];
  Move legal[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  int legalCount = 0;
  for (int i = 0; i < count; ++i)
    if (MoveIsLegal(pos, list[i])) legal[legalCount++] = list[i];
  return legalCount ? legal[random() % static_cast<unsigned>(legalCount)] : 0;
}
