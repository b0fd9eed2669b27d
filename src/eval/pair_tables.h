// Builders of ScorePair tables from per-unit integer weights.
#pragma once

#include <array>
#include <cstddef>

#include "eval/score_pair.h"

// Entry i = (openBase + openStep x i, endBase + endStep x i).
template <std::size_t N>
constexpr std::array<ScorePair, N> AffineTable(int openBase, int endBase, int openStep, int endStep) {
  std::array<ScorePair, N> table{};
  for (int i = 0; i < static_cast<int>(N); ++i)
    table[i] = MakeScorePair(openBase + openStep * i, endBase + endStep * i);
  return table;
}

// Entry i = the weights times i: a term scored once per counted thing.
template <std::size_t N>
constexpr std::array<ScorePair, N> LinearTable(int openStep, int endStep) {
  return AffineTable<N>(0, 0, openStep, endStep);
}

// Entry i = (openScale x units[i], endScale x units[i]).
template <std::size_t N>
constexpr std::array<ScorePair, N> ScaledTable(const std::array<int, N>& units, int openScale, int endScale) {
  std::array<ScorePair, N> table{};
  for (std::size_t i = 0; i < N; ++i) table[i] = MakeScorePair(openScale * units[i], endScale * units[i]);
  return table;
}

static_assert(EndValue(AffineTable<9>(-125, -125, 25, 25)[8]) == 75);
static_assert(OpenValue(ScaledTable<2>({3, -1}, 10, 0)[1]) == -10);
