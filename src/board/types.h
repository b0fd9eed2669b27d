// Basic board vocabulary shared by every subsystem: squares, sides, piece kinds, square sets.
#pragma once

#include <cstdint>

using Bitboard = std::uint64_t;

// Sides: 0 = white, 1 = black.
enum Side : int { WHITE = 0, BLACK = 1 };

// Piece kinds; kind 0 indexes the "all pieces of the side" set of a Position.
enum PieceKind : int { ALL = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };

// Squares: a1 = 0, b1 = 1, ..., h1 = 7, a2 = 8, ..., h8 = 63.
// One rank a row.
// clang-format off
enum Square : int {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8
};
// clang-format on

constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }
constexpr int MakeSquare(int file, int rank) { return 8 * rank + file; }

constexpr Bitboard Bit(int square) { return Bitboard{1} << square; }
