// Zobrist key tables and the from-scratch computation of every derived Position field.
#include "board/keys.h"

#include "board/castling.h"

#include "board/position.h"
#include "eval/psq_table.h"

std::mt19937 randomGenerator;
std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> ZobristPiece;
std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> ZobristPawnKing;

// Each 64-bit key is built from two 32-bit draws: the first becomes the high half and the second
// the low half.
void InitZobrist() {
  randomGenerator.seed(1027);
  // The draw order is fixed (side, kind, square; two numbers for each table) so that the
  // keys, and the hash-table layout that follows from them, are the same on every build.
  for (int side = 0; side < 2; ++side)
    for (int kind = 0; kind < 8; ++kind)
      for (int square = 0; square < 64; ++square) {
        const std::uint64_t a = randomGenerator();
        const std::uint64_t b = randomGenerator();
        ZobristPiece[side][kind][square] = (a << 32) | b;
        // These two numbers are drawn even for kinds that get a zero entry. The sequence of draws
        // therefore stays the same, and so do all later piece keys.
        const std::uint64_t c = randomGenerator();
        const std::uint64_t d = randomGenerator();
        ZobristPawnKing[side][kind][square] = (kind == PAWN || kind == KING) ? (c << 32) | d : 0;
      }
}

std::uint64_t ComputeKey(const Position& pos) {
  // The key starts from slot 0 or 1 of the unused kind-0 row, depending on the side to move. Kinds
  // 1 to 6 then XOR in one entry for each piece on its square.
  std::uint64_t key = ZobristPiece[0][0][SideToMove(pos)];
  for (int side = 0; side < 2; ++side)
    for (int kind = PAWN; kind <= KING; ++kind)
      for (Bitboard b = pos.pieces[side][kind]; b; b &= b - 1) key ^= ZobristPiece[side][kind][BitScan(b)];
  key ^= CastleTerm(pos);
  // The same [1][0][square] entry that ParseEnPassant XORs in when it sets the en-passant square.
  if (pos.epSquare) key ^= ZobristPiece[1][0][BitScan(pos.epSquare)];
  return key;
}

// Only pawns and kings enter this key, so it changes only when one of them moves, is captured or
// appears.
std::uint64_t ComputePawnKey(const Position& pos) {
  std::uint64_t key = 0;
  for (int side = 0; side < 2; ++side)
    for (const int kind : {PAWN, KING})
      for (Bitboard b = pos.pieces[side][kind]; b; b &= b - 1) key ^= ZobristPawnKing[side][kind][BitScan(b)];
  return key;
}

// The weights are summed, not XORed, so the key depends only on how many pieces of each kind each
// side has, not where they stand. Kings are left out, and the sum wraps modulo 2^64.
std::uint64_t ComputeMaterialKey(const Position& pos) {
  std::uint64_t key = 0;
  for (int side = 0; side < 2; ++side)
    for (int kind = PAWN; kind <= QUEEN; ++kind)
      key += static_cast<std::uint64_t>(PopCount(pos.pieces[side][kind])) * MaterialWeight[side][kind];
  return key;
}

ScorePair ComputePsqScore(const Position& pos) {
  ScorePair score = 0;
  for (int side = 0; side < 2; ++side)
    for (int kind = PAWN; kind <= KING; ++kind)
      for (Bitboard b = pos.pieces[side][kind]; b; b &= b - 1) score = ScoreAdd(score, PSQ[side][kind][BitScan(b)]);
  return score;
}

// In the start position each side has 2 bishops at 1, 2 rooks at 2 and a queen at 6, which gives
// 12 per side and 24 in all.
int ComputePhase(const Position& pos) {
  int phase = 0;
  for (int side = 0; side < 2; ++side)
    for (int kind = BISHOP; kind <= QUEEN; ++kind) phase += PHASE_WEIGHT[kind] * PopCount(pos.pieces[side][kind]);
  return phase;
}

bool IsConsistent(const Position& pos) {
  for (int side = 0; side < 2; ++side) {
    Bitboard all = 0;
    for (int kind = PAWN; kind <= KING; ++kind) {
      // A kind set that overlaps the union of the kinds before it means two kinds of one side
      // share a square.
      if (all & pos.pieces[side][kind]) return false;
      all |= pos.pieces[side][kind];
    }
    if (all != pos.pieces[side][ALL] || PopCount(pos.pieces[side][KING]) != 1) return false;
  }
  // The two sides' all-sets must not share a square, and each stored key must equal its
  // recomputation from the pieces.
  return !(pos.pieces[WHITE][ALL] & pos.pieces[BLACK][ALL]) && pos.key == ComputeKey(pos) &&
         pos.pawnKey == ComputePawnKey(pos) && pos.materialKey == ComputeMaterialKey(pos) &&
         pos.phase == ComputePhase(pos);
}
