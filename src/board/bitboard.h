// Chief header of the square-set layer: masks, bit primitives, pawn shifts and attack tables.
#pragma once

#include <array>
#include <bit>

#include "board/types.h"

constexpr Bitboard NOT_FILE_A = 0xFEFEFEFEFEFEFEFEULL;
constexpr Bitboard NOT_FILE_H = 0x7F7F7F7F7F7F7F7FULL;
constexpr Bitboard RANK_1 = 0x00000000000000FFULL;
constexpr Bitboard RANK_2 = 0x000000000000FF00ULL;
constexpr Bitboard RANK_4 = 0x00000000FF000000ULL;
constexpr Bitboard RANK_5 = 0x000000FF00000000ULL;
constexpr Bitboard RANK_7 = 0x00FF000000000000ULL;
constexpr Bitboard RANK_8 = 0xFF00000000000000ULL;

// Per-side rank masks, [side].
constexpr std::array<Bitboard, 2> PromoRank = {RANK_7, RANK_2};            // pawns whose push promotes
constexpr std::array<Bitboard, 2> StartRank = {RANK_2, RANK_7};            // pawns that may double-step
constexpr std::array<Bitboard, 2> DoubleStepCheckRank = {RANK_5, RANK_4};  // enemy king rank a double step can check
constexpr std::array<Bitboard, 2> DoubleStepRank = {RANK_4, RANK_5};       // landing rank of a double step

// Lowest set bit of a non-empty set. The hardware instruction gives the same answers as
// the folded-multiply table scan (the tests compare the two on every single-bit and random set).
inline int BitScan(Bitboard b) { return std::countr_zero(b); }

// Bit count. Without the population-count instruction in the target instruction set, g++
// makes std::popcount a library call that costs more than the parallel count below; it turns
// that count back into the instruction inside functions built for processors that have it.
// clang does the opposite, so it gets std::popcount, which it expands inline either way.
constexpr int PopCount(Bitboard x) {
#if defined(__POPCNT__) || defined(__clang__)
  return std::popcount(x);
#else
  x = x - ((x >> 1) & 0x5555555555555555ULL);
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}

// Pawn attack shifts; the masks drop the squares that wrapped round the board edge.
constexpr Bitboard PawnCapturesTowardA(Bitboard pawns, int side) {
  return side == WHITE ? (pawns << 7) & NOT_FILE_H : (pawns >> 9) & NOT_FILE_H;
}
constexpr Bitboard PawnCapturesTowardH(Bitboard pawns, int side) {
  return side == WHITE ? (pawns << 9) & NOT_FILE_A : (pawns >> 7) & NOT_FILE_A;
}
constexpr Bitboard PawnAttacks(Bitboard pawns, int side) {
  return PawnCapturesTowardA(pawns, side) | PawnCapturesTowardH(pawns, side);
}

#include "board/leaper_tables.h"
#include "board/line_tables.h"
