// ScorePair: an opening and an endgame value packed into one 64-bit word.
#pragma once

#include <cstdint>

//  bits  0-30  endgame value, 31-bit two's complement
//  bit   31    guard (always 0 after masking)
//  bits 32-62  opening value, 31-bit two's complement
//  bit   63    guard
// Pairs are added and subtracted as plain 64-bit integers and re-masked per half. A borrow
// out of the low half is deliberately not corrected: it lowers the opening value by one,
// and the node counts of the search depend on that exact arithmetic.
using ScorePair = std::uint64_t;

constexpr ScorePair SCORE_PAIR_MASK = 0x7FFFFFFF7FFFFFFFULL;

constexpr ScorePair MakeScorePair(int open, int end) {
  return (static_cast<ScorePair>(static_cast<std::uint32_t>(open) & 0x7FFFFFFFU) << 32) |
         (static_cast<std::uint32_t>(end) & 0x7FFFFFFFU);
}

// Sign-extends a 31-bit field: bit 30 is the sign.
constexpr int UnpackHalf(std::uint32_t half) {
  half &= 0x7FFFFFFFU;
  if (half & 0x40000000U) half |= 0x80000000U;
  return static_cast<int>(half);
}

constexpr int OpenValue(ScorePair pair) { return UnpackHalf(static_cast<std::uint32_t>(pair >> 32)); }
constexpr int EndValue(ScorePair pair) { return UnpackHalf(static_cast<std::uint32_t>(pair)); }

constexpr ScorePair ScoreAdd(ScorePair a, ScorePair b) { return (a + b) & SCORE_PAIR_MASK; }
constexpr ScorePair ScoreSub(ScorePair a, ScorePair b) { return (a - b) & SCORE_PAIR_MASK; }

// A term's pair for a count: (open weight x count, end weight x count).
constexpr ScorePair ScoreTimes(int openWeight, int endWeight, int count) {
  return MakeScorePair(openWeight * count, endWeight * count);
}

static_assert(OpenValue(MakeScorePair(-5, 7)) == -5 && EndValue(MakeScorePair(-5, 7)) == 7);
static_assert(EndValue(0x40000000ULL) < 0);
// The uncorrected borrow: 0 - (0, 1) gives (-1, -1), not (0, -1).
static_assert(OpenValue(ScoreSub(0, MakeScorePair(0, 1))) == -1);
