// Fixed per-square tables built at compile time: leaper attacks, line masks, in-between sets.
#pragma once

#include <array>
#include <bit>

#include "board/types.h"

// Slider lines through a square, in the order every generator walks them. Scoped in a
// record because the C library already owns the global name FILE.
struct Line {
  enum : int { DIAG = 0, ANTI = 1, FILE = 2, RANK = 3 };
};

struct Step {
  int fileStep;
  int rankStep;
};

// The two directions of each line, [line][direction].
constexpr std::array<std::array<Step, 2>, 4> LINE_STEPS = {{
    {{{1, 1}, {-1, -1}}},  // DIAG: a1-h8
    {{{-1, 1}, {1, -1}}},  // ANTI: h1-a8
    {{{0, 1}, {0, -1}}},   // FILE
    {{{1, 0}, {-1, 0}}},   // RANK
}};

constexpr std::array<Step, 8> KNIGHT_STEPS = {{{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}};
constexpr std::array<Step, 8> KING_STEPS = {{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};

constexpr bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

constexpr std::array<Bitboard, 64> MakeLeaperTable(const std::array<Step, 8>& steps) {
  std::array<Bitboard, 64> table{};
  for (int s = 0; s < 64; ++s)
    for (const Step& step : steps)
      if (OnBoard(FileOf(s) + step.fileStep, RankOf(s) + step.rankStep))
        table[s] |= Bit(MakeSquare(FileOf(s) + step.fileStep, RankOf(s) + step.rankStep));
  return table;
}

// Squares of a ray from s (s excluded), walking until the board edge, or until and
// including the first square of `stop`.
constexpr Bitboard RayWalk(int s, Step step, Bitboard stop) {
  Bitboard ray = 0;
  int file = FileOf(s) + step.fileStep;
  int rank = RankOf(s) + step.rankStep;
  while (OnBoard(file, rank)) {
    ray |= Bit(MakeSquare(file, rank));
    if (stop & Bit(MakeSquare(file, rank))) break;
    file += step.fileStep;
    rank += step.rankStep;
  }
  return ray;
}

constexpr std::array<std::array<Bitboard, 64>, 4> MakeLineMasks() {
  std::array<std::array<Bitboard, 64>, 4> masks{};
  for (int line = 0; line < 4; ++line)
    for (int s = 0; s < 64; ++s)
      masks[line][s] = RayWalk(s, LINE_STEPS[line][0], 0) | RayWalk(s, LINE_STEPS[line][1], 0);
  return masks;
}

constexpr std::array<Bitboard, 64> KnightAttacks = MakeLeaperTable(KNIGHT_STEPS);
constexpr std::array<Bitboard, 64> KingAttacks = MakeLeaperTable(KING_STEPS);
static_assert(KnightAttacks[A1] == (Bit(C2) | Bit(B3)));
static_assert(KingAttacks[H8] == (Bit(G8) | Bit(G7) | Bit(H7)));

// All squares of a line through the square, the square itself excluded, edges included; [line][square].
constexpr std::array<std::array<Bitboard, 64>, 4> LineMask = MakeLineMasks();
static_assert(LineMask[Line::FILE][A1] == 0x0101010101010100ULL);
static_assert(LineMask[Line::RANK][A1] == 0x00000000000000FEULL);
static_assert(LineMask[Line::DIAG][A1] == 0x8040201008040200ULL);
static_assert(LineMask[Line::ANTI][A1] == 0 && LineMask[Line::ANTI][H8] == 0);

constexpr std::array<Bitboard, 64> MakeLinesTable(int firstLine) {
  std::array<Bitboard, 64> table{};
  for (int s = 0; s < 64; ++s) table[s] = Bit(s) | LineMask[firstLine][s] | LineMask[firstLine + 1][s];
  return table;
}

// Both lines of a slider kind through the square, the square itself included.
constexpr std::array<Bitboard, 64> BishopLines = MakeLinesTable(Line::DIAG);
constexpr std::array<Bitboard, 64> RookLines = MakeLinesTable(Line::FILE);
constexpr std::array<Bitboard, 64> MakeQueenLines() {
  std::array<Bitboard, 64> table{};
  for (int s = 0; s < 64; ++s) table[s] = BishopLines[s] | RookLines[s];
  return table;
}
constexpr std::array<Bitboard, 64> QueenLines = MakeQueenLines();

// Squares strictly between a and b when they share a line; empty otherwise; [a][b].
constexpr std::array<std::array<Bitboard, 64>, 64> MakeBetween() {
  std::array<std::array<Bitboard, 64>, 64> table{};
  for (int a = 0; a < 64; ++a)
    for (int line = 0; line < 4; ++line)
      for (const Step& step : LINE_STEPS[line]) {
        const Bitboard ray = RayWalk(a, step, 0);
        for (Bitboard rest = ray; rest; rest &= rest - 1) {
          const int b = std::countr_zero(rest);
          table[a][b] = RayWalk(a, step, Bit(b)) & ~Bit(b);
        }
      }
  return table;
}
constexpr std::array<std::array<Bitboard, 64>, 64> Between = MakeBetween();
static_assert(Between[A1][H8] == 0x0040201008040200ULL);
static_assert(Between[A1][B3] == 0 && Between[E1][E1] == 0);

// The full-height band of three files around the square's file; at the edge the band is
// pushed inwards (files a-c for file a, f-h for file h), so it always holds three files.
constexpr std::array<Bitboard, 64> MakeAdjacentFiles() {
  std::array<Bitboard, 64> table{};
  for (int s = 0; s < 64; ++s) {
    const int centre = FileOf(s) < 1 ? 1 : FileOf(s) > 6 ? 6 : FileOf(s);
    table[s] = 0x0707070707070707ULL << (centre - 1);
  }
  return table;
}
constexpr std::array<Bitboard, 64> AdjacentFiles = MakeAdjacentFiles();
static_assert(AdjacentFiles[A1] == 0x0707070707070707ULL);
static_assert(AdjacentFiles[H5] == 0xE0E0E0E0E0E0E0E0ULL);
static_assert(AdjacentFiles[D4] == 0x1C1C1C1C1C1C1C1CULL);
