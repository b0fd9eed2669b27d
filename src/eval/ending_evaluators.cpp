// Evaluators of king and pawn against king, and of bishop-and-knight mate.
#include "eval/ending_evaluators.h"

#include <algorithm>
#include <cstdlib>

#include "board/position.h"
#include "eval/kpk_bitbase.h"

namespace {

// b1, d1, f1, h1, a2, c2, ...; a1 is dark.
constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;

constexpr int KPK_WIN_BASE = 450;  // centipawns
constexpr int KPK_WIN_PER_RANK = 16;
constexpr int KPK_DRAW = 3;

constexpr int KBNK_BASE = 400;          // centipawns
constexpr int KBNK_CORNER_WEIGHT = 20;  // per step of the weak king from the right corner
constexpr int KBNK_KING_WEIGHT = 4;     // per king step between the two kings
constexpr int KBNK_KNIGHT_WEIGHT = 2;   // per king step between the weak king and the knight

int FileDistance(int a, int b) { return std::abs(FileOf(a) - FileOf(b)); }
int RankDistance(int a, int b) { return std::abs(RankOf(a) - RankOf(b)); }
int Manhattan(int a, int b) { return FileDistance(a, b) + RankDistance(a, b); }
int Chebyshev(int a, int b) { return std::max(FileDistance(a, b), RankDistance(a, b)); }

}  // namespace

int EvaluateKpk(const Position& pos) {
  const int strong = pos.pieces[WHITE][PAWN] ? WHITE : BLACK;
  // Flipping the ranks turns a Black pawn into a White one; mirroring the files then brings
  // the pawn to files a-d, as the bitbase is indexed.
  const int pawnSquare = BitScan(pos.pieces[strong][PAWN]);
  const int flip = (strong == WHITE ? 0 : 56) ^ (FileOf(pawnSquare) >= 4 ? 7 : 0);
  const int pawn = pawnSquare ^ flip;
  const bool win = KpkWin(pawn, BitScan(pos.pieces[strong][KING]) ^ flip, BitScan(pos.pieces[strong ^ 1][KING]) ^ flip,
                          SideToMove(pos) == strong);
  const int score = win ? KPK_WIN_BASE + KPK_WIN_PER_RANK * RankOf(pawn) : KPK_DRAW;
  return strong == WHITE ? score : -score;
}

int EvaluateKbnk(const Position& pos) {
  const int strong = pos.pieces[WHITE][KNIGHT] ? WHITE : BLACK;
  const int strongKing = BitScan(pos.pieces[strong][KING]);
  const int weakKing = BitScan(pos.pieces[strong ^ 1][KING]);
  const int knight = BitScan(pos.pieces[strong][KNIGHT]);
  const int bishop = BitScan(pos.pieces[strong][BISHOP]);
  // Mate can only be forced in a corner the bishop can reach.
  const bool lightBishop = LIGHT_SQUARES & Bit(bishop);
  const int corner1 = lightBishop ? A8 : A1;
  const int corner2 = lightBishop ? H1 : H8;
  const int closeness = -KBNK_CORNER_WEIGHT * std::min(Manhattan(weakKing, corner1), Manhattan(weakKing, corner2)) -
                        KBNK_KING_WEIGHT * Chebyshev(strongKing, weakKing) -
                        KBNK_KNIGHT_WEIGHT * Chebyshev(weakKing, knight);
  return strong == WHITE ? KBNK_BASE + closeness : -KBNK_BASE - closeness;
}
