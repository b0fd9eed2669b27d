// Perft by copy-make, with a counting shortcut at the last ply.
#include "board/perft.h"

#include "board/position.h"

std::uint64_t Perft(const Position& pos, int depth) {
  if (depth <= 0) return 1;
  Move list[MAX_MOVES];
  const int count = GenerateLegal(pos, list);
  // At depth 1 the legal count is itself the leaf count, so the last ply is never made: 20 legal
  // moves return 20.
  if (depth == 1) return static_cast<std::uint64_t>(count);
  std::uint64_t leaves = 0;
  // One scratch record serves every child, since MakeMove rewrites it whole from pos, so nothing
  // is unmade.
  Position next;
  for (int i = 0; i < count; ++i) {
    MakeMove(pos, next, list[i]);
    leaves += Perft(next, depth - 1);
  }
  return leaves;
}

std::uint64_t PerftMakeAll(const Position& pos, int depth) {
  if (depth <= 0) return 1;
  Move list[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  const int mover = SideToMove(pos);
  std::uint64_t leaves = 0;
  Position next;
  for (int i = 0; i < count; ++i) {
    MakeMove(pos, next, list[i]);
    // GenerateAll may leave the mover's king attacked, so such moves are dropped here rather than
    // counted.
    if (SideInCheck(next, mover)) continue;
    // inCheck must describe the side now to move, which is the opponent of mover.
    next.inCheck = SideInCheck(next, mover ^ 1);
    leaves += PerftMakeAll(next, depth - 1);
  }
  return leaves;
}
