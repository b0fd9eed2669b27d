// Square sets the evaluation asks about: files, forward spans, passed-pawn and king zones.
#pragma once

#include <array>

#include "board/bitboard.h"

constexpr Bitboard FILE_A_SET = 0x0101010101010101ULL;
// b1, d1, f1, h1, a2, c2, ...: 0x55AA55AA in each half.
constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;

constexpr Bitboard FileSet(int file) { return FILE_A_SET << file; }

// Relative rank: 0 on the side's first rank, 7 on its last.
constexpr int RelativeRank(int side, int square) { return side == WHITE ? RankOf(square) : 7 - RankOf(square); }

// The files beside a file (one at the board edge), [file].
constexpr std::array<Bitboard, 8> MakeNeighbourFiles() {
  std::array<Bitboard, 8> table{};
  for (int file = 0; file < 8; ++file)
    table[file] = (file > 0 ? FileSet(file - 1) : 0) | (file < 7 ? FileSet(file + 1) : 0);
  return table;
}
constexpr std::array<Bitboard, 8> NeighbourFiles = MakeNeighbourFiles();

// Every square on the ranks ahead of the square's rank, seen from the side, [side][square].
constexpr std::array<std::array<Bitboard, 64>, 2> MakeForwardRanks() {
  std::array<std::array<Bitboard, 64>, 2> table{};
  for (int s = 0; s < 64; ++s)
    for (int rank = 0; rank < 8; ++rank) {
      const Bitboard row = RANK_1 << (8 * rank);
      if (rank > RankOf(s)) table[WHITE][s] |= row;
      if (rank < RankOf(s)) table[BLACK][s] |= row;
    }
  return table;
}
constexpr std::array<std::array<Bitboard, 64>, 2> ForwardRanks = MakeForwardRanks();

// The squares ahead on the square's own file, [side][square].
constexpr std::array<std::array<Bitboard, 64>, 2> MakeForwardFile() {
  std::array<std::array<Bitboard, 64>, 2> table{};
  for (int side = 0; side < 2; ++side)
    for (int s = 0; s < 64; ++s) table[side][s] = ForwardRanks[side][s] & FileSet(FileOf(s));
  return table;
}
constexpr std::array<std::array<Bitboard, 64>, 2> ForwardFile = MakeForwardFile();

// Where an enemy pawn would stop a pawn from being passed: ahead on its file and the files
// beside it, [side][square].
constexpr std::array<std::array<Bitboard, 64>, 2> MakePassedSpan() {
  std::array<std::array<Bitboard, 64>, 2> table{};
  for (int side = 0; side < 2; ++side)
    for (int s = 0; s < 64; ++s)
      table[side][s] = ForwardRanks[side][s] & (FileSet(FileOf(s)) | NeighbourFiles[FileOf(s)]);
  return table;
}
constexpr std::array<std::array<Bitboard, 64>, 2> PassedSpan = MakePassedSpan();

// The three files a king's pawn shelter is looked for on: its own and both neighbours,
// pushed inwards at the edge, [file].
constexpr std::array<int, 8> ShelterFirstFile = {0, 0, 1, 2, 3, 4, 5, 5};

// A king's shelter: the three shelter files on the two ranks ahead of it, [side][square].
constexpr std::array<std::array<Bitboard, 64>, 2> MakeShelterZone() {
  std::array<std::array<Bitboard, 64>, 2> table{};
  for (int side = 0; side < 2; ++side)
    for (int s = 0; s < 64; ++s) {
      const int first = ShelterFirstFile[FileOf(s)];
      const Bitboard files = FileSet(first) | FileSet(first + 1) | FileSet(first + 2);
      const int step = side == WHITE ? 1 : -1;
      for (int ahead = 1; ahead <= 2; ++ahead) {
        const int rank = RankOf(s) + step * ahead;
        if (rank >= 0 && rank < 8) table[side][s] |= files & (RANK_1 << (8 * rank));
      }
    }
  return table;
}
constexpr std::array<std::array<Bitboard, 64>, 2> ShelterZone = MakeShelterZone();

// The king's square, its neighbours and the three squares beyond the neighbours ahead of
// it: where the attackers of a king aim, [side of the king][square].
constexpr std::array<std::array<Bitboard, 64>, 2> MakeKingZone() {
  std::array<std::array<Bitboard, 64>, 2> table{};
  for (int s = 0; s < 64; ++s) {
    const Bitboard near = KingAttacks[s] | Bit(s);
    table[WHITE][s] = near | (near << 8);
    table[BLACK][s] = near | (near >> 8);
  }
  return table;
}
constexpr std::array<std::array<Bitboard, 64>, 2> KingZone = MakeKingZone();

static_assert(ForwardRanks[WHITE][H8] == 0 && ForwardRanks[BLACK][A1] == 0);
static_assert(ForwardFile[WHITE][E2] == (FileSet(4) & ~0xFFFFULL));
static_assert(PassedSpan[BLACK][A7] == (0x0000030303030303ULL));
static_assert(KingZone[WHITE][G1] == 0x0000000000E0E0E0ULL);
static_assert(ShelterZone[WHITE][G1] == 0x0000000000E0E000ULL && ShelterZone[BLACK][A8] == 0x0007070000000000ULL);
