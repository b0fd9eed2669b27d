// Passed-pawn tables, [rank of the pawn counted from its own side, 0..8], in millipawns.
#pragma once

#include <array>

#include "eval/pair_tables.h"

// Most passed-pawn terms grow with r(r - 1): nothing on the first two ranks, then
// faster and faster as the pawn nears promotion.
constexpr std::array<ScorePair, 9> RankProductTable(int openWeight, int endWeight) {
  std::array<ScorePair, 9> table{};
  for (int r = 0; r < 9; ++r) table[r] = ScoreTimes(openWeight, endWeight, r * (r - 1));
  return table;
}

// Every passed pawn: opening 45 r(r - 1); endgame 35 (r^2 + 1), which is worth something
// even on the back ranks.
constexpr std::array<ScorePair, 9> MakePassedPawnBase() {
  std::array<ScorePair, 9> table{};
  for (int r = 0; r < 9; ++r) table[r] = MakeScorePair(45 * r * (r - 1), 35 * (r * r + 1));
  return table;
}

inline constexpr std::array<ScorePair, 9> PassedPawnBase = MakePassedPawnBase();
// An own pawn beside or behind it: (20 (r - 1), 40 (r - 1)).
inline constexpr auto PassedPawnSupported = AffineTable<9>(-20, -40, 20, 40);
// How free its path is, [path class][rank]: classes 0 and 1 serve when the defender has
// no pieces besides king and pawns, classes 2 and 3 otherwise.
inline constexpr std::array<std::array<ScorePair, 9>, 4> PassedPawnPath = {
    RankProductTable(10, 60), RankProductTable(9, 54), RankProductTable(8, 48), RankProductTable(5, 30)};
// The square in front of it is empty.
inline constexpr std::array<ScorePair, 9> PassedPawnStopEmpty = RankProductTable(1, 4);

static_assert(PassedPawnBase[8] == MakeScorePair(2520, 2275) && PassedPawnBase[0] == MakeScorePair(0, 35));
static_assert(PassedPawnPath[0][8] == MakeScorePair(560, 3360) && PassedPawnPath[0][1] == 0);
