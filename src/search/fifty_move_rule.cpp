// The fifty-move rule: the checkmate and reversible-move tests it needs.
#include "search/fifty_move_rule.h"

#include "search/node_support.h"

bool IsCheckmate(const Position& pos) { return pos.inCheck && CountEvasions(pos) == 0; }

bool HasReversibleMove(const Position& pos) {
  const int s = SideToMove(pos);
  Move list[MAX_MOVES];
  const int count = GenerateLegal(pos, list);
  for (int i = 0; i < count; ++i)
    if (!(pos.pieces[s][PAWN] & Bit(MoveFrom(list[i]))) && !(pos.pieces[s ^ 1][ALL] & Bit(MoveTo(list[i]))))
      return true;
  return false;
}
