// Tables of single evaluation terms: pawn-count adjustments, per-count terms, the distance
// table and the tempo bonus. Every pair is in millipawns.
#pragma once

#include <algorithm>
#include <array>

#include "eval/pair_tables.h"

// A side moving first is worth 90 millipawns in the opening and 20 in the endgame.
constexpr int TEMPO_OPEN = 90;
constexpr int TEMPO_END = 20;
// Phase of the full starting material; the evaluation clamps the phase to it.
constexpr int OPENING_PHASE = 24;
// The phase the evaluation (and the search's phase-indexed tables) read: promoted material
// beyond the starting set counts as the opening.
constexpr int ClampedPhase(int phase) { return std::min(phase, OPENING_PHASE); }

// Endgame value by distance, in units of 30 millipawns, [distance 0..7].
constexpr std::array<int, 8> DISTANCE_WEIGHTS = {13, 9, 6, 4, 3, 2, 1, 0};

// Knights lose reach and rooks gain open files as pawns come off, [the side's pawn count 0..8].
inline constexpr auto KnightPawnAdjust = AffineTable<9>(-125, -125, 25, 25);
inline constexpr auto RookPawnAdjust = AffineTable<9>(125, 125, -25, -25);

// Per-count terms of bishops and rooks, named by their open x end weight, [count 0..8].
inline constexpr auto SliderBonus20x20 = LinearTable<9>(20, 20);
inline constexpr auto SliderPenalty20x20 = LinearTable<9>(-20, -20);
inline constexpr auto SliderBonus36x115 = LinearTable<9>(36, 115);
inline constexpr auto SliderBonus36x0 = LinearTable<9>(36, 0);
// A per-count penalty whose term the evaluation chooses, [count 0..8].
inline constexpr auto CountPenalty50x80 = LinearTable<9>(-50, -80);

// Count tables, [popcount 0..17].
inline constexpr auto PawnThreat = LinearTable<18>(84, 140);     // [enemy pieces attacked by the side's pawns]
inline constexpr auto AttackSetBonus = LinearTable<18>(30, 30);  // [squares counted over the attack sets]
inline constexpr auto CountBonus10x10 = LinearTable<18>(10, 10);

// [distance 0..7], endgame only: the closer, the more.
inline constexpr auto DistanceScore = ScaledTable(DISTANCE_WEIGHTS, 0, 30);

// The tempo blended by phase like any pair, rounded half up: plain millipawns, [phase 0..63];
// phases above the opening phase (extra promoted material) read the opening value.
constexpr std::array<int, 64> MakeTempoBonus() {
  std::array<int, 64> table{};
  for (int p = 0; p < 64; ++p) {
    const int phase = std::min(p, OPENING_PHASE);
    table[p] = (TEMPO_OPEN * phase + TEMPO_END * (OPENING_PHASE - phase) + OPENING_PHASE / 2) / OPENING_PHASE;
  }
  return table;
}

inline constexpr std::array<int, 64> TempoBonus = MakeTempoBonus();
static_assert(TempoBonus[0] == 20 && TempoBonus[6] == 38 && TempoBonus[24] == 90 && TempoBonus[63] == 90);
static_assert(EndValue(DistanceScore[0]) == 390 && OpenValue(DistanceScore[0]) == 0);
