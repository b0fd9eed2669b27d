// Castling rights, their key term and the castling moves.
#include "board/castling.h"

#include "board/position.h"

namespace {

// The bit of castleMask's old standard form at which each lost right enters the key term.
constexpr std::array<Bitboard, CASTLE_RIGHT_COUNT> LOST_RIGHT_BIT = {Bit(H1), Bit(A1), Bit(63), Bit(56)};
constexpr std::uint64_t CASTLE_KEY_MULTIPLIER = 0x1155D399ULL;

}  // namespace

Bitboard CastleRightSquares(const Position& pos, int right) {
  return Bit(pos.castleKing[right / 2]) | Bit(pos.castleRook[right]);
}

bool HasCastleRight(const Position& pos, int right) { return !(pos.castleMask & CastleRightSquares(pos, right)); }

std::uint64_t CastleTerm(const Position& pos) {
  Bitboard lost = 0;
  for (int right = 0; right < CASTLE_RIGHT_COUNT; ++right)
    if (!HasCastleRight(pos, right)) lost |= LOST_RIGHT_BIT[right];
  return lost * CASTLE_KEY_MULTIPLIER;
}

Move CastlingMove(const Position& pos, int right) {
  const int king = pos.castleKing[right / 2];
  return MakeMoveCode(king, pos.chess960 ? pos.castleRook[right] : CASTLE_KING_TO[right], MOVE_CASTLE);
}

int CastlingRightOf(const Position& pos, Move move) {
  const int side = SideToMove(pos);
  // The king side is the one towards file h: the rook's square in Chess960, the king's
  // destination in the standard game.
  return 2 * side + (FileOf(MoveTo(move)) > FileOf(MoveFrom(move)) ? 0 : 1);
}
