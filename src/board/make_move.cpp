// MakeMove: copy the record, then update every derived field incrementally.
#include "board/make_move.h"

#include <cassert>

#include "board/castling.h"
#include "board/position.h"
#include "eval/psq_table.h"
#include "platform/log.h"

namespace {

// Kind (1..6) of the piece of `side` on `square`, pawn first; 0 when there is none.
int KindOn(const Position& pos, int side, Bitboard square) {
  for (int kind = PAWN; kind <= KING; ++kind)
    if (pos.pieces[side][kind] & square) return kind;
  return 0;
}

// The move, made field by field.
int ApplyMove(const Position& from, Position& to, Move m) {
  // 1. Copy, then record where this position came from.
  to = from;
  to.parent = &from;
  to.capturedKind = 0;
  to.movedKind = 0;
  to.lastMove = m;
  // Captures and pawn moves set the fifty-move clock back to 0 below; a null move counts
  // as a ply in which nothing irreversible happens.
  ++to.halfmoveClock;
  // 2. The en-passant chance ends with any move.
  if (to.epSquare) {
    to.key ^= ZobristPiece[1][0][BitScan(to.epSquare)];
    to.epSquare = 0;
  }
  // 3. Side to move changes.
  const int s = SideToMove(from);
  const int o = s ^ 1;
  to.key ^= ZobristPiece[0][0][s] ^ ZobristPiece[0][0][o];
  // 4. Null move.
  if (m == 0) {
    to.ctm += 1;
    to.inCheck = 0;
    return 1;
  }
  // 5-6. Decode, and find the moving piece.
  const int fromSq = MoveFrom(m);
  const int toSq = MoveTo(m);
  const int kind = MoveKindOf(m);
  const Bitboard F = Bit(fromSq);
  const Bitboard T = Bit(toSq);
  const int t = KindOn(from, s, F);
  if (t == 0) {
    char text[MOVE_TEXT_SIZE];
    MoveToText(m, text);
    LogMessage("\n ILLEGAL MOVE IN SEARCH\n  move in question: %s", text);
    PrintBoard(from);
    to = from;
    return 0;
  }
  // 7. Castling moves the king and the rook to their castling squares, captures nothing and
  // ends the side's rights. In a Chess960 game the move names the rook's square; the two
  // pieces may swap or stay, so each is taken off and put back on its own set.
  if (kind == MOVE_CASTLE) {
    const int right = CastlingRightOf(from, m);
    const int kingTo = from.chess960 ? CASTLE_KING_TO[right] : toSq;
    const int rookFrom = from.castleRook[right];
    const int rookTo = CASTLE_ROOK_TO[right];
    const Bitboard kingMove = F ^ Bit(kingTo);
    const Bitboard rookMove = Bit(rookFrom) ^ Bit(rookTo);
    to.movedKind = KING;
    to.key ^= ZobristPiece[s][KING][fromSq] ^ ZobristPiece[s][KING][kingTo];
    to.pawnKey ^= ZobristPawnKing[s][KING][fromSq] ^ ZobristPawnKing[s][KING][kingTo];
    to.psqScore = ScoreSub(ScoreAdd(to.psqScore, PSQ[s][KING][kingTo]), PSQ[s][KING][fromSq]);
    to.key ^= ZobristPiece[s][ROOK][rookTo] ^ ZobristPiece[s][ROOK][rookFrom];
    to.psqScore = ScoreSub(ScoreAdd(to.psqScore, PSQ[s][ROOK][rookTo]), PSQ[s][ROOK][rookFrom]);
    to.pieces[s][KING] ^= kingMove;
    to.pieces[s][ROOK] ^= rookMove;
    to.pieces[s][0] ^= kingMove ^ rookMove;
    to.castleMask |= F | Bit(kingTo) | Bit(rookFrom) | Bit(rookTo);
    to.key ^= CastleTerm(from) ^ CastleTerm(to);
    to.ctm += 1;
    return 1;
  }
  // 8. Move the piece.
  to.movedKind = static_cast<std::uint8_t>(t);
  if (t == PAWN) to.halfmoveClock = 0;
  to.key ^= ZobristPiece[s][t][fromSq] ^ ZobristPiece[s][t][toSq];
  to.pawnKey ^= ZobristPawnKing[s][t][fromSq] ^ ZobristPawnKing[s][t][toSq];
  to.psqScore = ScoreSub(ScoreAdd(to.psqScore, PSQ[s][t][toSq]), PSQ[s][t][fromSq]);
  to.pieces[s][t] ^= F | T;
  to.pieces[s][0] ^= F | T;
  // 9. Touching a king or rook start square for the first time ends a castling right: only
  // then does the key's castling term change (every other square of the back ranks starts
  // touched).
  const Bitboard firstTouch = (F | T) & ~from.castleMask & (RANK_1 | RANK_8);
  to.castleMask |= F | T;
  if (firstTouch) to.key ^= CastleTerm(from) ^ CastleTerm(to);
  if (kind >= MOVE_PROMO_QUEEN) {
    // 10. Promotion: the pawn on the destination becomes the new piece.
    const int p = PROMOTION_PIECE[kind];
    to.psqScore = ScoreSub(to.psqScore, PSQ[s][PAWN][toSq]);
    to.key ^= ZobristPiece[s][PAWN][toSq];
    to.pawnKey ^= ZobristPawnKing[s][PAWN][toSq];
    to.materialKey -= MaterialWeight[s][PAWN];
    to.pieces[s][PAWN] ^= T;
    to.materialKey += MaterialWeight[s][p];
    to.pieces[s][p] ^= T;
    to.key ^= ZobristPiece[s][p][toSq];
    to.psqScore = ScoreAdd(to.psqScore, PSQ[s][p][toSq]);
    to.phase += PHASE_WEIGHT[p];
  } else if (kind == MOVE_EN_PASSANT) {
    // 11. En passant removes the pawn beside the origin, on the destination file.
    const int c = (fromSq & 0x38) | (toSq & 7);
    to.materialKey -= MaterialWeight[o][PAWN];
    to.key ^= ZobristPiece[o][PAWN][c];
    to.pawnKey ^= ZobristPawnKing[o][PAWN][c];
    to.pieces[o][PAWN] ^= Bit(c);
    to.pieces[o][0] ^= Bit(c);
    to.psqScore = ScoreSub(to.psqScore, PSQ[o][PAWN][c]);
    to.ctm += 1;
    return 1;
  } else if (kind == MOVE_DOUBLE_STEP) {
    // 12. A double step opens an en-passant chance only when an enemy pawn stands beside it.
    if ((((T >> 1) & NOT_FILE_H) | ((T << 1) & NOT_FILE_A)) & from.pieces[o][PAWN]) {
      const int e = (fromSq + toSq) / 2;
      to.epSquare = Bit(e);
      to.key ^= ZobristPiece[1][0][e];
    }
    to.ctm += 1;
    return 1;
  }
  // 13. Capture test for ordinary moves and promotions.
  if (T & from.pieces[o][0]) {
    const int c = KindOn(from, o, T);
    if (c == KING) LogMessage("ERROR: king capture here\n");
    to.key ^= ZobristPiece[o][c][toSq];
    to.pawnKey ^= ZobristPawnKing[o][c][toSq];
    to.materialKey -= MaterialWeight[o][c];
    to.psqScore = ScoreSub(to.psqScore, PSQ[o][c][toSq]);
    to.phase -= PHASE_WEIGHT[c];
    to.pieces[o][c] ^= T;
    to.pieces[o][0] ^= T;
    to.capturedKind = static_cast<std::uint8_t>(c);
    to.halfmoveClock = 0;
  }
  to.ctm += 1;
  return 1;
}

}  // namespace

int MakeMove(const Position& from, Position& to, Move m) {
  const int made = ApplyMove(from, to, m);
  // A debug build checks every record a move produces.
  assert(IsConsistent(to));
  return made;
}

void PrintBoard(const Position& pos) {
  if (!LogIsOpen()) return;
  char rights[MOVE_TEXT_SIZE];
  CastlingRightsText(pos, rights);
  char own[MOVE_TEXT_SIZE] = "N/A";
  char previous[MOVE_TEXT_SIZE] = "N/A";
  MoveToText(pos.lastMove, own);
  if (pos.parent) MoveToText(pos.parent->lastMove, previous);
  LogMessage("\n-----[ CTM = %d   INCHECK = %d   last: %s %s   rights: %s]-----", pos.ctm, pos.inCheck, previous, own,
             rights);
  for (int i = 0; i < 64; ++i) {
    if (i % 8 == 0) LogMessage("\n");
    LogMessage(" %c", PieceLetter(pos, i ^ 56, "^NBRQKvnbrqk-"));
  }
  LogMessage("\n\n");
}
