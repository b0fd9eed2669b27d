// The slider scheme: a multiplicative hash of a line's occupancy selects a ready list of
// destination squares (for the generators) and the same squares as a set (for attacks).
#pragma once

#include <array>
#include <cstdint>

#include "board/leaper_tables.h"
#include "board/line_magics.h"

// Squares reached along one line, first blockers included, in ascending square order.
// Layout: count (0..7), then that many square numbers.
struct SquareList {
  std::uint8_t count;
  std::array<std::uint8_t, 7> squares;
};

// Destination lists and the same squares as sets, [line][square][index]. Written once by
// InitBoardTables at start-up, read-only afterwards.
extern std::array<std::array<std::array<SquareList, 64>, 64>, 4> LineList;
extern std::array<std::array<std::array<Bitboard, 64>, 64>, 4> LineAttacks;

// 6-bit index of the occupancy of one line through s.
inline int LineIndex(int line, int s, Bitboard occ) {
  return static_cast<int>(((occ & LineMask[line][s]) * LineMagic[line][s]) >> 58);
}

inline Bitboard LineAttack(int line, int s, Bitboard occ) { return LineAttacks[line][s][LineIndex(line, s, occ)]; }
inline const SquareList& LineDestinations(int line, int s, Bitboard occ) {
  return LineList[line][s][LineIndex(line, s, occ)];
}

inline Bitboard BishopAttacks(int s, Bitboard occ) {
  return LineAttack(Line::DIAG, s, occ) | LineAttack(Line::ANTI, s, occ);
}
inline Bitboard RookAttacks(int s, Bitboard occ) {
  return LineAttack(Line::FILE, s, occ) | LineAttack(Line::RANK, s, occ);
}

// Reachable squares along a line from s for an occupancy: the slow walk the tables are built from.
constexpr Bitboard LineReach(int line, int s, Bitboard occ) {
  return RayWalk(s, LINE_STEPS[line][0], occ) | RayWalk(s, LINE_STEPS[line][1], occ);
}

// Builds LineList and LineAttacks; runs once at start-up before anything reads them.
void InitBoardTables();
