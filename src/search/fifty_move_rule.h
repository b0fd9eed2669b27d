// The fifty-move rule inside the search: drawn nodes, and what changes as the rule comes near.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/position.h"

// A position whose halfmove clock has reached this many plies is drawn by rule.
constexpr int FIFTY_MOVE_PLIES = 100;
// Within this many plies of the rule a score depends on the clock as well as the position:
// the static evaluation cannot foresee the draw, and a table score is only shared with the
// same position at the same clock.
constexpr int RULE_NEAR_PLIES = 10;

constexpr bool NearFiftyMoveRule(const Position& pos) {
  return pos.halfmoveClock >= FIFTY_MOVE_PLIES - RULE_NEAR_PLIES;
}

// Whether the side to move is in check with no legal move.
bool IsCheckmate(const Position& pos);

// Whether the clock has run out at `pos`: a draw, unless the side to move is checkmated
// (mate beats the rule).
inline bool IsFiftyMoveDraw(const Position& pos) { return pos.halfmoveClock >= FIFTY_MOVE_PLIES && !IsCheckmate(pos); }

// Whether the side to move has a legal move that is neither a capture nor a pawn move: one
// ply before the rule, such a move claims the draw.
bool HasReversibleMove(const Position& pos);

// Clock terms of the table key, [clock - (FIFTY_MOVE_PLIES - RULE_NEAR_PLIES)], from a fixed
// mixing function, so that no start-up draw of random numbers changes.
constexpr std::uint64_t MixClock(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}
constexpr std::array<std::uint64_t, RULE_NEAR_PLIES + 1> MakeClockKeys() {
  std::array<std::uint64_t, RULE_NEAR_PLIES + 1> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = MixClock(i + 1);
  return keys;
}
inline constexpr std::array<std::uint64_t, RULE_NEAR_PLIES + 1> CLOCK_KEYS = MakeClockKeys();

// The key a node probes and stores the table with: the position key, with the clock mixed in
// near the rule. Far from it the two are equal, so nothing changes for ordinary play.
constexpr std::uint64_t TableKey(const Position& pos) {
  if (!NearFiftyMoveRule(pos)) return pos.key;
  const int index = std::min(pos.halfmoveClock, FIFTY_MOVE_PLIES) - (FIFTY_MOVE_PLIES - RULE_NEAR_PLIES);
  return pos.key ^ CLOCK_KEYS[index];
}
