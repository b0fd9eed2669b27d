// Move-writing loops shared by the full generator and the search-time generators; each
// appends to `list` and returns the new end. Internal to the board's generators.
#pragma once

#include <array>

#include "board/bitboard.h"
#include "board/move.h"

namespace move_writers {

// The squares one pawn step ahead of `pawns` (occupancy not tested).
constexpr Bitboard PawnStep(Bitboard pawns, int side) { return side == WHITE ? pawns << 8 : pawns >> 8; }

// Origin minus destination of a pawn move, [side].
constexpr std::array<int, 2> PUSH_OFFSET = {-8, 8};
constexpr std::array<int, 2> TOWARD_A_OFFSET = {-7, 9};
constexpr std::array<int, 2> TOWARD_H_OFFSET = {-9, 7};

// One move of `kind` per destination; `offset` = origin - destination.
inline Move* AddPawnMoves(Bitboard targets, int offset, int kind, Move* list) {
  for (; targets; targets &= targets - 1) {
    const int to = BitScan(targets);
    *list++ = MakeMoveCode(to + offset, to, kind);
  }
  return list;
}

// Promotion kinds from queen up to `lastKind`: the full list writes all four, the search
// leaves out the rarely useful ones.
inline Move* AddPromotions(int from, int to, int lastKind, Move* list) {
  for (int kind = MOVE_PROMO_QUEEN; kind <= lastKind; ++kind) *list++ = MakeMoveCode(from, to, kind);
  return list;
}

inline Move* AddPromotionPushes(Bitboard targets, int offset, int lastKind, Move* list) {
  for (; targets; targets &= targets - 1) {
    const int to = BitScan(targets);
    list = AddPromotions(to + offset, to, lastKind, list);
  }
  return list;
}

// Pawn captures of one direction: en passant onto `ep`, promotions on the last rank, plain
// captures elsewhere.
inline Move* AddPawnCaptures(Bitboard targets, int offset, Bitboard ep, int lastKind, Move* list) {
  for (; targets; targets &= targets - 1) {
    const int to = BitScan(targets);
    const int from = to + offset;
    if (Bit(to) & ep)
      *list++ = MakeMoveCode(from, to, MOVE_EN_PASSANT);
    else if (Bit(to) & (RANK_1 | RANK_8))
      list = AddPromotions(from, to, lastKind, list);
    else
      *list++ = MakeMoveCode(from, to, MOVE_NORMAL);
  }
  return list;
}

inline Move* AddTargets(int from, Bitboard targets, Move* list) {
  for (; targets; targets &= targets - 1) *list++ = MakeMoveCode(from, BitScan(targets), MOVE_NORMAL);
  return list;
}

// A slider's moves along one line, walked from its ready destination list, onto squares of `keep`.
inline Move* AddLineMoves(int line, int from, Bitboard occ, Bitboard keep, Move* list) {
  const SquareList& dest = LineDestinations(line, from, occ);
  for (int i = 0; i < dest.count; ++i)
    if (keep & Bit(dest.squares[i])) *list++ = MakeMoveCode(from, dest.squares[i], MOVE_NORMAL);
  return list;
}

// Every slider of the set in ascending order, each walking lines firstLine..lastLine.
inline Move* AddSliderMoves(Bitboard sliders, int firstLine, int lastLine, Bitboard occ, Bitboard keep, Move* list) {
  for (; sliders; sliders &= sliders - 1) {
    const int from = BitScan(sliders);
    for (int line = firstLine; line <= lastLine; ++line) list = AddLineMoves(line, from, occ, keep, list);
  }
  return list;
}

}  // namespace move_writers
