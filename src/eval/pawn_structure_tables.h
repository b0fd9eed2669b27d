// Pawn-structure tables: island penalties, per-pawn structure terms, king shelter and pawn storm.
#pragma once

#include <algorithm>
#include <array>
#include <bit>

#include "eval/pair_tables.h"

// Each island beyond the first is one more group of pawns that cannot protect the others.
constexpr int ISLAND_PENALTY_OPEN = -30;
constexpr int ISLAND_PENALTY_END = -60;

// King shelter and pawn storm, opening only, in units of 10 millipawns,
// [rank of the pawn in front of the king, 0 = rank 1].
constexpr std::array<int, 8> SHELTER_WEIGHTS = {0, 27, 22, 10, 5, 0, 0, 0};
constexpr std::array<int, 8> STORM_WEIGHTS = {6, 0, 0, 6, 13, 45, 0, 0};

// Runs of set bits: a run starts at a set bit whose lower neighbour is clear.
constexpr int CountIslands(unsigned fileMask) { return std::popcount(fileMask & ~(fileMask << 1)); }

constexpr std::array<ScorePair, 256> MakePawnIslandPenalty() {
  std::array<ScorePair, 256> table{};
  for (unsigned mask = 0; mask < 256; ++mask) {
    const int extraIslands = std::max(CountIslands(mask) - 1, 0);
    table[mask] = ScoreTimes(ISLAND_PENALTY_OPEN, ISLAND_PENALTY_END, extraIslands);
  }
  return table;
}

// [mask of files holding a pawn of the side, bit 0 = file a].
inline constexpr std::array<ScorePair, 256> PawnIslandPenalty = MakePawnIslandPenalty();
static_assert(PawnIslandPenalty[0b10100101] == MakeScorePair(-90, -180));
static_assert(PawnIslandPenalty[0] == 0 && PawnIslandPenalty[0xFF] == 0);

// Per-pawn structure terms, [number of the side's pawns meeting the term's condition, 0..8].
// Named by their open x end weight per pawn; the pawn evaluation picks each one's condition.
inline constexpr auto PawnPenalty35x35 = LinearTable<9>(-35, -35);
inline constexpr auto PawnPenalty140x170 = LinearTable<9>(-140, -170);
inline constexpr auto PawnPenalty35x45 = LinearTable<9>(-35, -45);
inline constexpr auto PawnPenalty60x84 = LinearTable<9>(-60, -84);
inline constexpr auto PawnBonus20x0 = LinearTable<9>(20, 0);

// [rank of the pawn in front of the king, 0 = rank 1].
inline constexpr auto KingShelter = ScaledTable(SHELTER_WEIGHTS, 10, 0);
inline constexpr auto PawnStorm = ScaledTable(STORM_WEIGHTS, 10, 0);
// [count of shelter pawns, 0..7], opening only: falling 60 per pawn, zero at three.
inline constexpr auto ShelterCount = AffineTable<8>(180, 0, -60, 0);
static_assert(OpenValue(KingShelter[1]) == 270 && OpenValue(PawnStorm[5]) == 450 && OpenValue(ShelterCount[7]) == -240);
