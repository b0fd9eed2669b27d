// Polyglot key: XOR of the format's random numbers for pieces, rights, en passant and side.
#include "board/polyglot_key.h"

#include "board/castling.h"
#include "board/polyglot_random.h"
#include "board/position.h"

namespace {

constexpr int CASTLE_OFFSET = 768;
constexpr int EN_PASSANT_OFFSET = 772;
constexpr int TURN_OFFSET = 780;

}  // namespace

std::uint64_t PolyglotKey(const Position& pos) {
  std::uint64_t key = 0;
  for (int side = 0; side < 2; ++side)
    for (int kind = PAWN; kind <= KING; ++kind) {
      // The format orders pieces black pawn, white pawn, black knight, ...
      const int piece = 2 * (kind - 1) + (side == WHITE ? 1 : 0);
      for (Bitboard b = pos.pieces[side][kind]; b; b &= b - 1) key ^= POLYGLOT_RANDOM[64 * piece + BitScan(b)];
    }
  for (int right = 0; right < CASTLE_RIGHT_COUNT; ++right)
    if (HasCastleRight(pos, right)) key ^= POLYGLOT_RANDOM[CASTLE_OFFSET + right];
  // Like the format, epSquare is set only when a pawn stands ready to capture.
  if (pos.epSquare) key ^= POLYGLOT_RANDOM[EN_PASSANT_OFFSET + FileOf(BitScan(pos.epSquare))];
  if (SideToMove(pos) == WHITE) key ^= POLYGLOT_RANDOM[TURN_OFFSET];
  return key;
}
