// The full pseudo-legal move list in its fixed order, castling, and attack tests.
#include "board/movegen.h"

#include <cassert>

#include "board/move_writers.h"
#include "board/position.h"

namespace {

using namespace move_writers;

// Pieces of `side` that attack `square` given the occupancy `occ`, restricted to `mask`.
Bitboard AttackersOf(const Position& pos, int square, int side, Bitboard occ, Bitboard mask) {
  const auto& p = pos.pieces[side];
  const Bitboard diagonal = (p[BISHOP] | p[QUEEN]) & mask;
  const Bitboard straight = (p[ROOK] | p[QUEEN]) & mask;
  return (PawnAttacks(Bit(square), side ^ 1) & p[PAWN] & mask) | (KnightAttacks[square] & p[KNIGHT] & mask) |
         (KingAttacks[square] & p[KING]) | (diagonal ? BishopAttacks(square, occ) & diagonal : 0) |
         (straight ? RookAttacks(square, occ) & straight : 0);
}

// Pieces of `side` that stand alone between its king and an enemy slider on a line through it.
Bitboard PinnedPieces(const Position& pos, int side, int king) {
  const auto& enemy = pos.pieces[side ^ 1];
  const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
  // Seen through every piece but the enemy's: the first enemy piece on each line from the king.
  const Bitboard snipers = (RookAttacks(king, enemy[0]) & (enemy[ROOK] | enemy[QUEEN])) |
                           (BishopAttacks(king, enemy[0]) & (enemy[BISHOP] | enemy[QUEEN]));
  Bitboard pinned = 0;
  for (Bitboard b = snipers; b; b &= b - 1) {
    const Bitboard between = Between[king][BitScan(b)] & occ;
    if ((between & (between - 1)) == 0) pinned |= between & pos.pieces[side][0];
  }
  return pinned;
}

}  // namespace

int GenerateCastling(const Position& pos, int side, Move* list) {
  const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
  int count = 0;
  for (const int right : {2 * side, 2 * side + 1}) {  // the king side first
    if (!HasCastleRight(pos, right)) continue;
    const int king = pos.castleKing[side];
    const int rook = pos.castleRook[right];
    const int kingTo = CASTLE_KING_TO[right];
    const int rookTo = CASTLE_ROOK_TO[right];
    // Every square the king or the rook passes or reaches is empty, but for the two of them.
    const Bitboard kingPath = Between[king][kingTo] | Bit(kingTo);
    const Bitboard path = (kingPath | Between[rook][rookTo] | Bit(rookTo)) & ~Bit(king) & ~Bit(rook);
    if (occ & path) continue;
    // No square the king stands on, passes or reaches is attacked; the rook no longer shields
    // any of them once it has moved.
    bool safe = true;
    for (Bitboard b = kingPath | Bit(king); b && safe; b &= b - 1)
      safe = !SquareAttacked(pos, BitScan(b), side ^ 1, occ & ~Bit(rook));
    if (safe) list[count++] = CastlingMove(pos, right);
  }
  return count;
}

int GenerateAll(const Position& pos, Move* list) {
  const int s = SideToMove(pos);
  const Bitboard own = pos.pieces[s][0];
  const Bitboard enemy = pos.pieces[s ^ 1][0];
  const Bitboard occ = own | enemy;
  const Bitboard empty = ~occ;
  const Bitboard pawns = pos.pieces[s][PAWN];
  const int forward = s == WHITE ? 8 : -8;
  Move* const start = list;

  // 1. Promotion pushes, four kinds each.
  list = AddPromotionPushes(PawnStep(pawns & PromoRank[s], s) & empty, -forward, MOVE_PROMO_BISHOP, list);
  // 2. Castling.
  list += GenerateCastling(pos, s, list);
  // 3-4. Captures towards file a, then towards file h.
  const Bitboard ep = pos.epSquare;
  const Bitboard victims = enemy | ep;
  list = AddPawnCaptures(PawnCapturesTowardA(pawns, s) & victims, TOWARD_A_OFFSET[s], ep, MOVE_PROMO_BISHOP, list);
  list = AddPawnCaptures(PawnCapturesTowardH(pawns, s) & victims, TOWARD_H_OFFSET[s], ep, MOVE_PROMO_BISHOP, list);
  // 5. Single pushes that do not promote.
  list = AddPawnMoves(PawnStep(pawns & ~PromoRank[s], s) & empty, -forward, MOVE_NORMAL, list);
  // 6. Knights.
  for (Bitboard b = pos.pieces[s][KNIGHT]; b; b &= b - 1) {
    const int from = BitScan(b);
    list = AddTargets(from, KnightAttacks[from] & ~own, list);
  }
  // 7-9. Bishops, rooks, queens, each walking its lines in the fixed order.
  list = AddSliderMoves(pos.pieces[s][BISHOP], Line::DIAG, Line::ANTI, occ, ~own, list);
  list = AddSliderMoves(pos.pieces[s][ROOK], Line::FILE, Line::RANK, occ, ~own, list);
  list = AddSliderMoves(pos.pieces[s][QUEEN], Line::DIAG, Line::RANK, occ, ~own, list);
  // 10. King.
  for (Bitboard b = pos.pieces[s][KING]; b; b &= b - 1) {
    const int from = BitScan(b);
    list = AddTargets(from, KingAttacks[from] & ~own, list);
  }
  // 11. Double steps.
  const Bitboard once = PawnStep(pawns & StartRank[s], s) & empty;
  list = AddPawnMoves(PawnStep(once, s) & empty, -2 * forward, MOVE_DOUBLE_STEP, list);

  const int count = static_cast<int>(list - start);
  assert(count <= MAX_MOVES);
  return count;
}

Bitboard AttackedBy(const Position& pos, int side) {
  const auto& p = pos.pieces[side];
  const Bitboard own = p[0];
  const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
  Bitboard attacked = PawnAttacks(p[PAWN], side);
  for (Bitboard b = p[KNIGHT]; b; b &= b - 1) attacked |= KnightAttacks[BitScan(b)] & ~own;
  for (Bitboard b = p[BISHOP] | p[QUEEN]; b; b &= b - 1) attacked |= BishopAttacks(BitScan(b), occ);
  for (Bitboard b = p[ROOK] | p[QUEEN]; b; b &= b - 1) attacked |= RookAttacks(BitScan(b), occ);
  for (Bitboard b = p[KING]; b; b &= b - 1) attacked |= KingAttacks[BitScan(b)] & ~own;
  return attacked;
}

bool SquareAttacked(const Position& pos, int square, int side, Bitboard occ) {
  return AttackersOf(pos, square, side, occ, ~Bitboard{0}) != 0;
}

int SideInCheck(const Position& pos, int side) {
  const Bitboard king = pos.pieces[side][KING];
  const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
  return king && SquareAttacked(pos, BitScan(king), side ^ 1, occ) ? 1 : 0;
}

int PieceTypeOn(const Position& pos, int side, int square) {
  for (int kind = PAWN; kind <= KING; ++kind)
    if (pos.pieces[side][kind] & Bit(square)) return kind;
  return 0;
}

int GenerateLegal(const Position& pos, Move* list) {
  const int count = GenerateAll(pos, list);
  const int s = SideToMove(pos);
  const Bitboard kingBit = pos.pieces[s][KING];
  // Out of check, a move of a piece that is neither the king nor pinned cannot expose the king,
  // so only those moves and en passant (which empties two squares of a rank) need the full test.
  Bitboard tested = ~Bitboard{0};
  if (kingBit) {
    const int king = BitScan(kingBit);
    const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
    if (!SquareAttacked(pos, king, s ^ 1, occ)) tested = kingBit | PinnedPieces(pos, s, king);
  }
  int legal = 0;
  for (int i = 0; i < count; ++i) {
    const Move m = list[i];
    const bool suspect = (Bit(MoveFrom(m)) & tested) != 0 || MoveKindOf(m) == MOVE_EN_PASSANT;
    if (!suspect || MoveIsLegal(pos, m)) list[legal++] = m;
  }
  return legal;
}

bool MoveIsLegal(const Position& pos, Move m) {
  const int s = SideToMove(pos);
  const int from = MoveFrom(m);
  const int to = MoveTo(m);
  const int kind = MoveKindOf(m);
  // Castling was generated only with the king's path unattacked.
  if (kind == MOVE_CASTLE) return true;
  const Bitboard kingBit = pos.pieces[s][KING];
  const int king = Bit(from) & kingBit ? to : BitScan(kingBit);
  // The captured piece stops attacking; en passant removes the pawn beside the origin.
  const Bitboard captured = kind == MOVE_EN_PASSANT ? Bit((from & 0x38) | (to & 7)) : Bit(to);
  const Bitboard occ = ((pos.pieces[0][0] | pos.pieces[1][0]) & ~Bit(from) & ~captured) | Bit(to);
  return AttackersOf(pos, king, s ^ 1, occ, ~captured) == 0;
}
