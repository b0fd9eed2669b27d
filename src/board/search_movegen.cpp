// The search's generators: captures, captures with checks, check evasions and their
// helpers, quiet line moves, and the playability test of remembered moves.
#include "board/search_movegen.h"

#include <cassert>
#include <cstdlib>

#include "board/move_writers.h"
#include "board/position.h"

namespace {

using namespace move_writers;

// Squares off the board's edge: a king there that leaves a line to the enemy king may
// uncover a check.
constexpr Bitboard INNER_SQUARES = 0x007E7E7E7E7E7E00ULL;

// The low half of a move word; bits 16-31 hold the picker's ordering score.
constexpr Move MOVE_CODE_MASK = 0xFFFF;
constexpr Move UNUSED_MOVE_BIT = 0x8000;

int CountWritten(const Move* start, const Move* end) {
  const int count = static_cast<int>(end - start);
  assert(count <= MAX_MOVES);
  return count;
}

// Destinations of the double steps of `pawns` (those not on the start rank drop out).
Bitboard DoubleStepTargets(Bitboard pawns, int side, Bitboard empty) {
  return PawnStep(PawnStep(pawns & StartRank[side], side) & empty, side) & empty;
}

bool CastlingIsGenerated(const Position& pos, Move code) {
  Move castling[2];
  const int count = GenerateCastling(pos, SideToMove(pos), castling);
  for (int i = 0; i < count; ++i)
    if (castling[i] == code) return true;
  return false;
}

// The pawn rules of the playability test; the last rank is reached exactly by promotions,
// so a remembered plain push can never leave a pawn on rank 1 or 8.
bool PawnMoveIsPseudoLegal(const Position& pos, int from, int to, int kind, Bitboard occ) {
  const int s = SideToMove(pos);
  const bool promotion = kind >= MOVE_PROMO_QUEEN;
  if (promotion != ((Bit(to) & (RANK_1 | RANK_8)) != 0)) return false;
  const int ahead = from - PUSH_OFFSET[s];
  // A double-step kind is only ever a double step: it sets the en-passant square.
  if (kind == MOVE_DOUBLE_STEP)
    return (Bit(from) & StartRank[s]) && to == ahead - PUSH_OFFSET[s] && !(occ & (Bit(ahead) | Bit(to)));
  if (pos.pieces[s ^ 1][0] & Bit(to)) return RankOf(to) == RankOf(ahead) && std::abs(FileOf(to) - FileOf(ahead)) == 1;
  return to == ahead;  // empty: neither own (refused before) nor enemy
}

// One capture per origin, all onto `to`.
Move* AddOrigins(Bitboard origins, int to, Move* list) {
  for (; origins; origins &= origins - 1) *list++ = MakeMoveCode(BitScan(origins), to, MOVE_NORMAL);
  return list;
}

// The captures, then the blocks, of each slider checker in ascending order.
int CaptureOrBlock(const Position& pos, Move* list, int king, Bitboard checkers) {
  int count = 0;
  for (; checkers; checkers &= checkers - 1) {
    const int checker = BitScan(checkers);
    count += GenerateCapturesOf(pos, list + count, checker);
    count += GenerateInterpositions(pos, list + count, Between[king][checker]);
  }
  return count;
}

}  // namespace

int GenerateCaptures(const Position& pos, Move* list) {
  const int s = SideToMove(pos);
  const auto& own = pos.pieces[s];
  const Bitboard enemy = pos.pieces[s ^ 1][0];
  const Bitboard occ = own[0] | enemy;
  const Bitboard ep = pos.epSquare;
  Move* const start = list;

  // 1-2. Pawn captures towards file a, then towards file h.
  list = AddPawnCaptures(PawnCapturesTowardA(own[PAWN], s) & (enemy | ep), TOWARD_A_OFFSET[s], ep, MOVE_PROMO_KNIGHT,
                         list);
  list = AddPawnCaptures(PawnCapturesTowardH(own[PAWN], s) & (enemy | ep), TOWARD_H_OFFSET[s], ep, MOVE_PROMO_KNIGHT,
                         list);
  // 3. Promotion pushes.
  list = AddPromotionPushes(PawnStep(own[PAWN] & PromoRank[s], s) & ~occ, PUSH_OFFSET[s], MOVE_PROMO_KNIGHT, list);
  // 4. Knights.
  for (Bitboard b = own[KNIGHT]; b; b &= b - 1) {
    const int from = BitScan(b);
    list = AddTargets(from, KnightAttacks[from] & enemy, list);
  }
  // 5-6. Queens walk with the bishops, then again with the rooks.
  list = AddSliderMoves(own[BISHOP] | own[QUEEN], Line::DIAG, Line::ANTI, occ, enemy, list);
  list = AddSliderMoves(own[ROOK] | own[QUEEN], Line::FILE, Line::RANK, occ, enemy, list);
  // 7. King.
  for (Bitboard b = own[KING]; b; b &= b - 1) {
    const int from = BitScan(b);
    list = AddTargets(from, KingAttacks[from] & enemy, list);
  }
  return CountWritten(start, list);
}

// Checks are found by lines through the enemy king, not by clear paths: cheaper than testing
// each path, at the price of some moves that give no check.
int GenerateCapturesAndChecks(const Position& pos, Move* list) {
  const int s = SideToMove(pos);
  const auto& own = pos.pieces[s];
  const Bitboard enemy = pos.pieces[s ^ 1][0];
  const Bitboard occ = own[0] | enemy;
  const Bitboard empty = ~occ;
  const Bitboard notOwn = ~own[0];
  const Bitboard ep = pos.epSquare;
  const Bitboard pawns = own[PAWN];
  assert(pos.pieces[s ^ 1][KING]);
  const int ek = BitScan(pos.pieces[s ^ 1][KING]);
  const Bitboard kingLines = BishopLines[ek] | RookLines[ek];
  const bool diagonalAligned = ((own[BISHOP] | own[QUEEN]) & BishopLines[ek]) != 0;
  const bool straightAligned = ((own[ROOK] | own[QUEEN]) & RookLines[ek]) != 0;
  const bool aligned = diagonalAligned || straightAligned;
  Move* const start = list;

  // 1. Pawn captures, promoting to a queen only.
  list = AddPawnCaptures(PawnCapturesTowardA(pawns, s) & (enemy | ep), TOWARD_A_OFFSET[s], ep, MOVE_PROMO_QUEEN, list);
  list = AddPawnCaptures(PawnCapturesTowardH(pawns, s) & (enemy | ep), TOWARD_H_OFFSET[s], ep, MOVE_PROMO_QUEEN, list);
  // 2. Single pushes onto a square from which a pawn attacks the king.
  const Bitboard pawnChecks = PawnAttacks(Bit(ek), s ^ 1);
  list = AddPawnMoves(PawnStep(pawns, s) & empty & pawnChecks, PUSH_OFFSET[s], MOVE_NORMAL, list);
  // 3. Double steps onto such a square.
  if (Bit(ek) & DoubleStepCheckRank[s])
    list = AddPawnMoves(DoubleStepTargets(pawns, s, empty) & pawnChecks, 2 * PUSH_OFFSET[s], MOVE_DOUBLE_STEP, list);
  // 4. Pawns on a line through the king may uncover it: their pushes, then their double steps.
  if (aligned) {
    const Bitboard blockers = pawns & kingLines & ~PromoRank[s];
    list = AddPawnMoves(PawnStep(blockers, s) & empty, PUSH_OFFSET[s], MOVE_NORMAL, list);
    list = AddPawnMoves(DoubleStepTargets(blockers, s, empty), 2 * PUSH_OFFSET[s], MOVE_DOUBLE_STEP, list);
  }
  // 5. Promotion pushes.
  list = AddPromotionPushes(PawnStep(pawns & PromoRank[s], s) & empty, PUSH_OFFSET[s], MOVE_PROMO_QUEEN, list);
  // 6. Knights: captures and checking squares; anything when the knight may uncover a line.
  const Bitboard knightTargets = enemy | (KnightAttacks[ek] & notOwn);
  for (Bitboard b = own[KNIGHT]; b; b &= b - 1) {
    const int from = BitScan(b);
    const Bitboard keep = aligned && (Bit(from) & kingLines) ? notOwn : knightTargets;
    list = AddTargets(from, KnightAttacks[from] & keep, list);
  }
  // 7. Queens: squares on the king's lines, and captures.
  list = AddSliderMoves(own[QUEEN], Line::DIAG, Line::RANK, occ, (kingLines | enemy) & notOwn, list);
  // 8. Bishops: squares on the king's diagonals, and captures; anything when the bishop
  // stands between a rook or queen and the king's file or rank.
  for (Bitboard b = own[BISHOP]; b; b &= b - 1) {
    const int from = BitScan(b);
    const bool uncovers = straightAligned && (Bit(from) & RookLines[ek]);
    const Bitboard keep = uncovers ? notOwn : (BishopLines[ek] | enemy) & notOwn;
    list = AddSliderMoves(Bit(from), Line::DIAG, Line::ANTI, occ, keep, list);
  }
  // 9. Rooks: the same with the lines exchanged.
  for (Bitboard b = own[ROOK]; b; b &= b - 1) {
    const int from = BitScan(b);
    const bool uncovers = diagonalAligned && (Bit(from) & BishopLines[ek]);
    const Bitboard keep = uncovers ? notOwn : (RookLines[ek] | enemy) & notOwn;
    list = AddSliderMoves(Bit(from), Line::FILE, Line::RANK, occ, keep, list);
  }
  // 10. King: captures (and steps next to the enemy king); any step from an inner square
  // while some line to the enemy king is manned.
  for (Bitboard b = own[KING]; b; b &= b - 1) {
    const int from = BitScan(b);
    const Bitboard keep = aligned && (Bit(from) & INNER_SQUARES) ? notOwn : enemy | (KingAttacks[ek] & notOwn);
    list = AddTargets(from, KingAttacks[from] & keep, list);
  }
  return CountWritten(start, list);
}

int GenerateEvasions(const Position& pos, Move* list) {
  const int s = SideToMove(pos);
  const auto& own = pos.pieces[s];
  const auto& enemy = pos.pieces[s ^ 1];
  const Bitboard occ = own[0] | enemy[0];
  assert(own[KING]);
  const int k = BitScan(own[KING]);

  // 1. King steps, captures included; their safety is left to the caller.
  int count = CountWritten(list, AddTargets(k, KingAttacks[k] & ~own[0], list));
  // 2.1 A knight checker can only be captured. It is located on the board: a position set
  // up from a FEN does not know the move that brought it there.
  if (const Bitboard knights = KnightAttacks[k] & enemy[KNIGHT])
    return count + GenerateCapturesOf(pos, list + count, BitScan(knights));
  // 2.2 So can a pawn checker, by en passant as well when it has just double-stepped.
  if (const Bitboard pawns = PawnAttacks(Bit(k), s) & enemy[PAWN]) {
    count += GenerateCapturesOf(pos, list + count, BitScan(pawns));
    return count + GenerateEnPassant(pos, list + count);
  }
  // 2.3-2.4 Slider checkers: those along the diagonals, then along the file and rank.
  count += CaptureOrBlock(pos, list + count, k, BishopAttacks(k, occ) & (enemy[BISHOP] | enemy[QUEEN]));
  count += CaptureOrBlock(pos, list + count, k, RookAttacks(k, occ) & (enemy[ROOK] | enemy[QUEEN]));
  assert(count <= MAX_MOVES);
  return count;
}

int GenerateCapturesOf(const Position& pos, Move* list, int square) {
  const int s = SideToMove(pos);
  const auto& own = pos.pieces[s];
  const Bitboard enemy = pos.pieces[s ^ 1][0];
  const Bitboard target = Bit(square);
  if (!(enemy & target)) return 0;
  const Bitboard occ = own[0] | enemy;
  Move* const start = list;

  // 1. Pawns; a capture onto the last rank promotes to a queen, then a knight.
  for (Bitboard b = PawnAttacks(target, s ^ 1) & own[PAWN]; b; b &= b - 1) {
    const int from = BitScan(b);
    if (target & (RANK_1 | RANK_8))
      list = AddPromotions(from, square, MOVE_PROMO_KNIGHT, list);
    else
      *list++ = MakeMoveCode(from, square, MOVE_NORMAL);
  }
  // 2-5. Knights, the king, then sliders with nothing in between.
  list = AddOrigins(KnightAttacks[square] & own[KNIGHT], square, list);
  list = AddOrigins(KingAttacks[square] & own[KING], square, list);
  list = AddOrigins(BishopAttacks(square, occ) & (own[BISHOP] | own[QUEEN]), square, list);
  list = AddOrigins(RookAttacks(square, occ) & (own[ROOK] | own[QUEEN]), square, list);
  return CountWritten(start, list);
}

int GenerateInterpositions(const Position& pos, Move* list, Bitboard targets) {
  const int s = SideToMove(pos);
  const auto& own = pos.pieces[s];
  const Bitboard occ = own[0] | pos.pieces[s ^ 1][0];
  assert(!(targets & occ));
  Move* const start = list;

  // 1. Single pushes; a block on the last rank promotes to a queen.
  for (Bitboard b = PawnStep(own[PAWN], s) & targets; b; b &= b - 1) {
    const int to = BitScan(b);
    *list++ = MakeMoveCode(to + PUSH_OFFSET[s], to, Bit(to) & (RANK_1 | RANK_8) ? MOVE_PROMO_QUEEN : MOVE_NORMAL);
  }
  // 2. Double steps.
  if (targets & DoubleStepRank[s])
    list = AddPawnMoves(DoubleStepTargets(own[PAWN], s, ~occ) & targets, 2 * PUSH_OFFSET[s], MOVE_DOUBLE_STEP, list);
  // 3. Knights.
  for (Bitboard b = own[KNIGHT]; b; b &= b - 1) {
    const int from = BitScan(b);
    list = AddTargets(from, KnightAttacks[from] & targets, list);
  }
  // 4-5. Sliders with nothing in between.
  for (Bitboard b = own[BISHOP] | own[QUEEN]; b; b &= b - 1) {
    const int from = BitScan(b);
    list = AddTargets(from, BishopAttacks(from, occ) & targets, list);
  }
  for (Bitboard b = own[ROOK] | own[QUEEN]; b; b &= b - 1) {
    const int from = BitScan(b);
    list = AddTargets(from, RookAttacks(from, occ) & targets, list);
  }
  return CountWritten(start, list);
}

int GenerateEnPassant(const Position& pos, Move* list) {
  if (!pos.epSquare) return 0;
  const int s = SideToMove(pos);
  const int to = BitScan(pos.epSquare);
  Move* const start = list;
  for (Bitboard b = PawnAttacks(pos.epSquare, s ^ 1) & pos.pieces[s][PAWN]; b; b &= b - 1)
    *list++ = MakeMoveCode(BitScan(b), to, MOVE_EN_PASSANT);
  return CountWritten(start, list);
}

int IsPseudoLegal(const Position& pos, Move m) {
  const Move code = m & MOVE_CODE_MASK;
  const int from = MoveFrom(code);
  const int to = MoveTo(code);
  const int kind = MoveKindOf(code);
  // 1. The picker never replays a remembered en-passant capture.
  if (code == 0 || (code & UNUSED_MOVE_BIT) || kind == MOVE_EN_PASSANT) return 0;
  // 2. Castling: exactly while it is generated (rights, empty and unattacked path).
  if (kind == MOVE_CASTLE) return CastlingIsGenerated(pos, code) ? 1 : 0;
  // 3. An own piece moves, and not onto another own piece.
  const int s = SideToMove(pos);
  const auto& own = pos.pieces[s];
  if (!(own[0] & Bit(from)) || (own[0] & Bit(to))) return 0;
  // 4. The moving piece.
  int moving = KING;
  while (moving > PAWN && !(own[moving] & Bit(from))) --moving;
  // 5. Only pawns promote or double-step.
  if ((kind >= MOVE_PROMO_QUEEN || kind == MOVE_DOUBLE_STEP) && moving != PAWN) return 0;
  // 6-8. The piece's geometry; sliders need an empty path.
  const Bitboard occ = own[0] | pos.pieces[s ^ 1][0];
  switch (moving) {
    case PAWN: return PawnMoveIsPseudoLegal(pos, from, to, kind, occ) ? 1 : 0;
    case KNIGHT: return KnightAttacks[from] & Bit(to) ? 1 : 0;
    case BISHOP: return (BishopLines[from] & Bit(to)) && !(Between[from][to] & occ) ? 1 : 0;
    case ROOK: return (RookLines[from] & Bit(to)) && !(Between[from][to] & occ) ? 1 : 0;
    case QUEEN: return (QueenLines[from] & Bit(to)) && !(Between[from][to] & occ) ? 1 : 0;
    default: return KingAttacks[from] & Bit(to) ? 1 : 0;
  }
}

int AddQuietLineMoves(Move* list, int count, Bitboard pieces, Bitboard occupancy) {
  // The picker appends after moves it keeps for later, so the room is the caller's to check.
  const Move* end = AddSliderMoves(pieces, Line::DIAG, Line::RANK, occupancy, ~occupancy, list + count);
  return static_cast<int>(end - list);
}
