// Retrograde solution of king and pawn against king, packed into the bitbase.
#include "eval/kpk_bitbase.h"

#include "board/bitboard.h"

std::array<std::uint64_t, KPK_BITS / 64> kpkBitbase;

namespace {

// Sets of weak-king squares, [pawn index][strong king square]. The pawn never leaves its
// file, so a file's pawn indices form a chain solved from the seventh rank down.
using KingSquareSets = std::array<std::array<Bitboard, 64>, KPK_PAWN_INDICES>;
// Weak-king squares where promoting wins, [pawn file a..d][strong king square].
using PromotionSets = std::array<std::array<Bitboard, 64>, 4>;

constexpr int PawnSquareOf(int pawnIndex) { return MakeSquare(pawnIndex & 3, pawnIndex / 4 + 1); }
static_assert(KpkPawnIndex(PawnSquareOf(13)) == 13);

// Squares one king step from some square of b.
constexpr Bitboard KingSpread(Bitboard b) {
  const Bitboard sideways = ((b << 1) & NOT_FILE_A) | ((b >> 1) & NOT_FILE_H);
  const Bitboard row = b | sideways;
  return sideways | (row << 8) | (row >> 8);
}
static_assert(KingSpread(Bit(A1)) == KingAttacks[A1] && KingSpread(Bit(E4)) == KingAttacks[E4]);

// Reach of a slider on `square` along lines first..last (queen 0..3, rook 2..3), with only
// the strong king blocking: the weak king must not hide behind itself on a checking line.
constexpr Bitboard SliderReach(int square, int strongKing, int firstLine, int lastLine) {
  Bitboard reach = 0;
  for (int line = firstLine; line <= lastLine; ++line) reach |= LineReach(line, square, Bit(strongKing));
  return reach;
}

// The weak side moves after a promotion on `square`. It draws by taking the new piece when
// the strong king does not guard it, or when it is stalemated. Otherwise king and queen (or
// rook) against king follows with the strong side to move, which is always won.
bool PromotedPieceWins(int square, int strongKing, int weakKing, Bitboard reach) {
  const Bitboard guarded = KingAttacks[strongKing];
  if ((KingAttacks[weakKing] & Bit(square)) && !(guarded & Bit(square))) return false;
  const bool inCheck = reach & Bit(weakKing);
  return inCheck || (KingAttacks[weakKing] & ~guarded & ~reach) != 0;
}

// A rook wins some placements where a queen would stalemate, so both promotions count.
void BuildPromotionSets(PromotionSets& promotion) {
  for (int file = 0; file < 4; ++file) {
    const int square = MakeSquare(file, 7);
    for (int strongKing = 0; strongKing < 64; ++strongKing) {
      const Bitboard queenReach = SliderReach(square, strongKing, Line::DIAG, Line::RANK);
      const Bitboard rookReach = SliderReach(square, strongKing, Line::FILE, Line::RANK);
      Bitboard wins = 0;
      for (int weakKing = 0; weakKing < 64; ++weakKing)
        if (weakKing != square && (PromotedPieceWins(square, strongKing, weakKing, queenReach) ||
                                   PromotedPieceWins(square, strongKing, weakKing, rookReach)))
          wins |= Bit(weakKing);
      promotion[file][strongKing] = wins;
    }
  }
}

// Solves one pawn index once every index the pawn can advance to is solved. Iterates to the
// least fixed point, so a placement counts as won only when the win is forced in finitely
// many moves; the rest are draws.
void SolvePawnIndex(int pawnIndex, const PromotionSets& promotion, KingSquareSets& strongToMove,
                    KingSquareSets& weakToMove) {
  const int pawn = PawnSquareOf(pawnIndex);
  const int ahead = pawn + 8;
  const Bitboard pawnAttacks = PawnAttacks(Bit(pawn), WHITE);
  // [strong king]: weak-king squares that are legal with each side to move, the squares the
  // weak king may step to (the pawn's square when unguarded: taking it draws), and the
  // placements won at once by a pawn move.
  std::array<Bitboard, 64> legalWeakToMove{}, legalStrongToMove{}, weakSteps{}, wonByPawnMove{};
  for (int king = 0; king < 64; ++king) {
    if (king == pawn) continue;
    legalWeakToMove[king] = ~(Bit(king) | KingAttacks[king] | Bit(pawn));
    legalStrongToMove[king] = legalWeakToMove[king] & ~pawnAttacks;  // the weak king is not in check
    weakSteps[king] = ~(Bit(king) | KingAttacks[king] | pawnAttacks);
    if (king == ahead) continue;
    if (RankOf(pawn) == 6) {
      wonByPawnMove[king] = promotion[FileOf(pawn)][king];
    } else {
      wonByPawnMove[king] = weakToMove[pawnIndex + 4][king];
      if (RankOf(pawn) == 1 && king != ahead + 8) wonByPawnMove[king] |= weakToMove[pawnIndex + 8][king] & ~Bit(ahead);
    }
  }
  for (bool changed = true; changed;) {
    changed = false;
    // Weak to move loses when it has no step to a square that is not lost, and it has a move
    // (else stalemate) or is in check (mate).
    for (int king = 0; king < 64; ++king) {
      if (king == pawn) continue;
      const Bitboard drawingSteps = weakSteps[king] & ~strongToMove[pawnIndex][king];
      weakToMove[pawnIndex][king] =
          legalWeakToMove[king] & ~KingSpread(drawingSteps) & (KingSpread(weakSteps[king]) | pawnAttacks);
    }
    // Strong to move wins when a pawn move or a king step reaches a lost weak-to-move placement.
    for (int king = 0; king < 64; ++king) {
      if (king == pawn) continue;
      Bitboard wins = wonByPawnMove[king];
      for (Bitboard steps = KingAttacks[king] & ~Bit(pawn); steps; steps &= steps - 1)
        wins |= weakToMove[pawnIndex][BitScan(steps)];
      wins &= legalStrongToMove[king];
      if (wins != strongToMove[pawnIndex][king]) {
        strongToMove[pawnIndex][king] = wins;
        changed = true;
      }
    }
  }
}

// Bit i of x moves to bit 2i.
constexpr std::uint64_t SpreadBits(std::uint32_t x) {
  std::uint64_t v = x;
  v = (v | v << 16) & 0x0000FFFF0000FFFFULL;
  v = (v | v << 8) & 0x00FF00FF00FF00FFULL;
  v = (v | v << 4) & 0x0F0F0F0F0F0F0F0FULL;
  v = (v | v << 2) & 0x3333333333333333ULL;
  v = (v | v << 1) & 0x5555555555555555ULL;
  return v;
}
static_assert(SpreadBits(0x80000003U) == 0x4000000000000005ULL);

}  // namespace

void BuildKpkBitbase() {
  PromotionSets promotion;
  BuildPromotionSets(promotion);
  KingSquareSets strongToMove{};
  KingSquareSets weakToMove{};
  for (int pawnIndex = KPK_PAWN_INDICES - 1; pawnIndex >= 0; --pawnIndex)
    SolvePawnIndex(pawnIndex, promotion, strongToMove, weakToMove);
  // One (pawn, strong king) pair fills two words: weak kings 0..31, then 32..63, with the
  // strong-to-move bit above the weak-to-move bit of each.
  for (int pawnIndex = 0; pawnIndex < KPK_PAWN_INDICES; ++pawnIndex)
    for (int king = 0; king < 64; ++king)
      for (int half = 0; half < 2; ++half) {
        const auto strong = static_cast<std::uint32_t>(strongToMove[pawnIndex][king] >> (32 * half));
        const auto weak = static_cast<std::uint32_t>(weakToMove[pawnIndex][king] >> (32 * half));
        kpkBitbase[2 * (pawnIndex * 64 + king) + half] = SpreadBits(weak) | SpreadBits(strong) << 1;
      }
}
