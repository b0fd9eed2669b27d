// The king-pawn-king bitbase: which placements the side with the pawn wins, solved at start-up.
#pragma once

#include <array>
#include <cstdint>

#include "board/bitboard.h"

// The caller normalises every position so that the pawn is White's and on files a-d.
//   pawn index   = (board rank of the pawn - 2) * 4 + file     ranks 2..7, files a..d = 0..3
//   bit number   = 2 * (pawnIndex * 4096 + strongKing * 64 + weakKing) + strongToMove
//   storage      bit n is bit n % 64 of word n / 64
// A set bit means the strong side wins; a clear bit is a draw or an impossible placement.
constexpr int KPK_PAWN_INDICES = 24;
constexpr int KPK_BITS = 2 * KPK_PAWN_INDICES * 64 * 64;

// Written once by BuildKpkBitbase at start-up, read-only afterwards.
extern std::array<std::uint64_t, KPK_BITS / 64> kpkBitbase;

// Pawn index of a White pawn on files a-d, ranks 2-7.
constexpr int KpkPawnIndex(int pawnSquare) { return (RankOf(pawnSquare) - 1) * 4 + FileOf(pawnSquare); }
static_assert(KpkPawnIndex(A2) == 0 && KpkPawnIndex(D7) == 23);

constexpr int KpkBitNumber(int pawnIndex, int strongKing, int weakKing, bool strongToMove) {
  return 2 * (pawnIndex * 4096 + strongKing * 64 + weakKing) + (strongToMove ? 1 : 0);
}

// Whether the side with the pawn wins; the squares are already normalised as above.
inline bool KpkWin(int pawnSquare, int strongKing, int weakKing, bool strongToMove) {
  const int n = KpkBitNumber(KpkPawnIndex(pawnSquare), strongKing, weakKing, strongToMove);
  return (kpkBitbase[n >> 6] >> (n & 63)) & 1;
}

// Solves the ending by retrograde analysis and fills kpkBitbase. Needs no other table.
void BuildKpkBitbase();
