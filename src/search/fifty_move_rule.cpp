// The fifty-move rule: the checkmate and reversible-move tests it needs.
#include "search/fifty_move_rule.h"

#include "search/node_support.h"

bool IsCheckmate(const Position& pos) { return pos.inCheck && CountEvasions(pos) == 0; }

bool HasReversibleMove(const Position& pos) {
  const int s = SideToMove(pos);
  Move list[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  for (int i = 0; i < count; ++i) {
    const Move move = list[i];
    if (pos.pieces[s][PAWN] & Bit(MoveFrom(move))) continue;
    if (pos.pieces[s ^ 1][ALL] & Bit(MoveTo(move))) continue;
    if (MoveIsLegal(pos, move)) return true;
  }
  return false;
}
