// The exchange loop shared by StaticExchange and SquareThreat, with its piece values.
#include "search/static_exchange.h"

#include <array>
#include <cassert>

namespace {

// Pawn units, [piece kind]; kind 0 is no piece.
constexpr std::array<int, 7> FIRST_VALUE = {0, 1, 3, 3, 5, 9, 999};    // the victim and the first capturer
constexpr std::array<int, 7> LOOP_VALUE = {0, 1, 3, 3, 5, 10, 999};    // pieces that capture afterwards
constexpr std::array<int, 7> STAKE_VALUE = {0, 2, 6, 7, 10, 19, 999};  // the piece SquareThreat asks about

// A side's best result before it has had a chance to stop.
constexpr int NO_RESULT = -9999;

using Attackers = std::array<std::array<Bitboard, 7>, 2>;  // [side][kind]; kind 0 unused

int KindOn(const Position& pos, int side, int square) {
  for (int kind = PAWN; kind <= KING; ++kind)
    if (pos.pieces[side][kind] & Bit(square)) return kind;
  return 0;
}

// Every piece but the one on `from` that could capture on `square`, taken once: sliders are
// gathered regardless of blockers and tested for a clear way only when their turn comes.
Attackers AttackersOf(const Position& pos, int square, int from) {
  const Bitboard diagonals = BishopLines[square] & ~Bit(square);
  const Bitboard straights = RookLines[square] & ~Bit(square);
  Attackers attackers{};
  for (int side = WHITE; side <= BLACK; ++side) {
    std::array<Bitboard, 7> own = pos.pieces[side];
    for (Bitboard& set : own) set &= ~Bit(from);
    attackers[side][PAWN] = own[PAWN] & PawnAttacks(Bit(square), side ^ 1);
    attackers[side][KNIGHT] = own[KNIGHT] & KnightAttacks[square];
    attackers[side][BISHOP] = own[BISHOP] & diagonals;
    attackers[side][ROOK] = own[ROOK] & straights;
    attackers[side][QUEEN] = own[QUEEN] & (diagonals | straights);
    attackers[side][KING] = own[KING] & KingAttacks[square];
  }
  return attackers;
}

// The kind of a side's least valuable usable attacker, its square written to `from`; 0 when
// none. Of each kind only the piece on the lowest square is looked at: if its way is blocked
// the next kind is tried. Leapers have nothing between them and the square.
int LeastAttacker(const std::array<Bitboard, 7>& own, int square, Bitboard occupied, int& from) {
  for (int kind = PAWN; kind <= KING; ++kind) {
    if (own[kind] == 0) continue;
    from = BitScan(own[kind]);
    if ((Between[from][square] & occupied) == 0) return kind;
  }
  return 0;
}

// `side` has moved the piece on `from` to `square`, where it is now worth `onSquare`, and has
// gained `balance` so far. Each side may stop whenever its turn comes; best[] holds the best
// standing each could stop at. Returns best[side].
int Exchange(const Position& pos, int from, int square, int side, int balance, int onSquare) {
  Attackers attackers = AttackersOf(pos, square, from);
  Bitboard occupied = (pos.pieces[WHITE][ALL] | pos.pieces[BLACK][ALL]) & ~Bit(from);
  std::array<int, 2> best = {NO_RESULT, NO_RESULT};
  int acting = side ^ 1;  // the opponent answers first
  for (;;) {
    const int standing = -balance;  // the acting side's view
    if (standing >= best[acting]) {
      // The other side already has an alternative at least as good as this line.
      if (best[acting ^ 1] >= -standing) break;
      best[acting] = standing;
    }
    int attacker = 0;
    const int kind = LeastAttacker(attackers[acting], square, occupied, attacker);
    if (kind == 0) {
      // The other side's standing is final for it, unless the acting side had already
      // stopped at a better point (best[acting] was raised to at least standing above).
      assert(best[acting] >= standing);
      if (-standing >= best[acting ^ 1]) best[acting ^ 1] = -best[acting];
      break;
    }
    balance = standing + onSquare;
    onSquare = LOOP_VALUE[kind];
    occupied &= ~Bit(attacker);
    attackers[acting][kind] &= ~Bit(attacker);
    acting ^= 1;
  }
  return best[side];
}

}  // namespace

int StaticExchange(const Position& pos, Move move, int otherSide) {
  const int side = SideToMove(pos) ^ otherSide;
  const int from = MoveFrom(move);
  const int to = MoveTo(move);
  return Exchange(pos, from, to, side, FIRST_VALUE[KindOn(pos, side ^ 1, to)], FIRST_VALUE[KindOn(pos, side, from)]);
}

bool LosesExchange(const Position& pos, Move move) {
  const int side = SideToMove(pos);
  const int victim = FIRST_VALUE[KindOn(pos, side ^ 1, MoveTo(move))];
  const int capturer = FIRST_VALUE[KindOn(pos, side, MoveFrom(move))];
  if (victim >= capturer) return false;
  return Exchange(pos, MoveFrom(move), MoveTo(move), side, victim, capturer) < 0;
}

// The opponent opens the exchange on the square, so no victim is banked yet.
int SquareThreat(const Position& pos, int square) {
  const int side = SideToMove(pos);
  return Exchange(pos, square, square, side, 0, STAKE_VALUE[KindOn(pos, side, square)]);
}
