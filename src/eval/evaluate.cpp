// Evaluate: caches, ending table, pawn structure, piece terms, then blend and scaling.
#include "eval/evaluate.h"

#include <algorithm>
#include <cstdlib>

#include "board/position.h"
#include "eval/eval.h"
#include "eval/eval_masks.h"
#include "platform/cpu.h"

namespace {

// Piece counter steps: knight 24, bishop 28 (counter / 8 = piece units, mod 8 = 4: one bishop).
constexpr int KNIGHT_COUNT = 24;
constexpr int BISHOP_COUNT = 28;

constexpr int RelativeSquare(int side, int square) { return side == WHITE ? square : square ^ 56; }

int Distance(int a, int b) { return std::max(std::abs(FileOf(a) - FileOf(b)), std::abs(RankOf(a) - RankOf(b))); }

template <std::size_t N>
ScorePair Entry(const std::array<ScorePair, N>& table, int index) {
  return table[std::min(index, static_cast<int>(N) - 1)];
}

// The state of one evaluation. Every term of a side is added into that side's accumulator
// (and, when traced, into the term's own sum).
template <bool TRACED>
struct Evaluation {
  const Position& pos;
  EvalTrace* trace;
  Bitboard occ = 0;
  std::array<ScorePair, 2> acc{};
  std::array<Bitboard, 2> pawnAttacks{};
  std::array<Bitboard, 2> attacks{};  // union of the attacks of knights, bishops, rooks, queens
  std::array<Bitboard, 2> mobilityArea{};
  std::array<int, 2> pieceCounter{};
  std::array<int, 2> pawnCount{};
  std::array<int, 2> kingSquare{};

  Evaluation(const Position& position, EvalTrace* traceOrNull) : pos(position), trace(traceOrNull) {}

  void Add(int side, EvalTerm term, ScorePair pair) {
    acc[side] = ScoreAdd(acc[side], pair);
    if constexpr (TRACED) trace->terms[side][term] = ScoreAdd(trace->terms[side][term], pair);
  }

  void Prepare() {
    occ = pos.pieces[WHITE][ALL] | pos.pieces[BLACK][ALL];
    for (int side = 0; side < 2; ++side) {
      pawnAttacks[side] = PawnAttacks(pos.pieces[side][PAWN], side);
      pawnCount[side] = PopCount(pos.pieces[side][PAWN]);
      kingSquare[side] = BitScan(pos.pieces[side][KING]);
    }
    for (int side = 0; side < 2; ++side)
      mobilityArea[side] = ~(pos.pieces[side][PAWN] | pos.pieces[side][KING] | pawnAttacks[side ^ 1]);
  }

  // Mobility of one piece: safe squares, those ahead of it counted twice.
  int MobilityCount(int side, int square, Bitboard pieceAttacks) const {
    const Bitboard safe = pieceAttacks & mobilityArea[side];
    return PopCount(safe) + PopCount(safe & ForwardRanks[side][square]);
  }

  void AddCastlingRights(int side) {
    const int bonus = (HasCastleRight(pos, 2 * side) ? KING_SIDE_RIGHT : 0) +
                      (HasCastleRight(pos, 2 * side + 1) ? QUEEN_SIDE_RIGHT : 0);
    if (bonus) Add(side, TERM_CASTLING, MakeScorePair(bonus, 0));
  }

  // What the pieces of one side look at on the enemy's side.
  struct PieceContext {
    Bitboard enemyPawns;
    Bitboard enemyZone;
    Bitboard enemyKingNeighbours;
  };

  // Knights, bishops, rooks and queens of one side: attacks, king attack, mobility and the
  // piece terms. Returns the side's king-attack units.
  int AddPieces(int side, const PawnEntry& pawns) {
    const PieceContext context{pos.pieces[side ^ 1][PAWN], KingZone[side ^ 1][kingSquare[side ^ 1]],
                               KingAttacks[kingSquare[side ^ 1]]};
    int units = KingAttackBase[RelativeSquare(side ^ 1, kingSquare[side ^ 1])];
    bool outpost = false;
    // One loop per kind, so that the kind's attacks and terms are chosen when compiling.
    units += AddKind<KNIGHT>(side, context, pawns, outpost);
    units += AddKind<BISHOP>(side, context, pawns, outpost);
    units += AddKind<ROOK>(side, context, pawns, outpost);
    units += AddKind<QUEEN>(side, context, pawns, outpost);
    if (outpost) Add(side, TERM_KNIGHTS, KNIGHT_OUTPOST);
    return units;
  }

  template <int KIND>
  int AddKind(int side, const PieceContext& context, const PawnEntry& pawns, bool& outpost) {
    int units = 0;
    for (Bitboard b = pos.pieces[side][KIND]; b; b &= b - 1) {
      const int square = BitScan(b);
      Bitboard pieceAttacks = 0;
      if constexpr (KIND == KNIGHT) pieceAttacks = KnightAttacks[square];
      if constexpr (KIND == BISHOP) pieceAttacks = BishopAttacks(square, occ);
      if constexpr (KIND == ROOK) pieceAttacks = RookAttacks(square, occ);
      if constexpr (KIND == QUEEN) pieceAttacks = BishopAttacks(square, occ) | RookAttacks(square, occ);
      attacks[side] |= pieceAttacks;
      if (pieceAttacks & context.enemyZone) {
        units += KING_ATTACK_WEIGHT[KIND];
        if constexpr (KIND <= BISHOP)
          units += KING_NEIGHBOUR_UNITS * PopCount(pieceAttacks & context.enemyKingNeighbours);
      }
      const int mobility = MobilityCount(side, square, pieceAttacks);
      if constexpr (KIND == KNIGHT) {
        Add(side, TERM_MOBILITY, Entry(KnightMobility, mobility));
        Add(side, TERM_KNIGHTS, KnightPawnAdjust[pawnCount[side]]);
        const int rank = RelativeRank(side, square);
        // A knight on ranks 4-6, defended by a pawn, that no enemy pawn can ever chase.
        outpost |= rank >= 3 && rank <= 5 && (pawnAttacks[side] & Bit(square)) &&
                   !(PassedSpan[side][square] & NeighbourFiles[FileOf(square)] & context.enemyPawns);
        pieceCounter[side] += KNIGHT_COUNT;
      }
      if constexpr (KIND == BISHOP) {
        Add(side, TERM_MOBILITY, Entry(BishopMobility, mobility));
        const Bitboard colour = (Bit(square) & LIGHT_SQUARES) ? LIGHT_SQUARES : ~LIGHT_SQUARES;
        Add(side, TERM_BISHOPS, Entry(BishopOwnPawnsOnColour, PopCount(pos.pieces[side][PAWN] & colour)));
        Add(side, TERM_BISHOPS, Entry(BishopEnemyPawnsOnColour, PopCount(context.enemyPawns & colour)));
        pieceCounter[side] += BISHOP_COUNT;
      }
      if constexpr (KIND == ROOK) {
        Add(side, TERM_MOBILITY, Entry(RookMobility, mobility));
        Add(side, TERM_ROOKS, RookPawnAdjust[pawnCount[side]]);
        AddRookFileTerms(side, square, pawns);
      }
      if constexpr (KIND == QUEEN) Add(side, TERM_MOBILITY, Entry(QueenMobility, mobility));
    }
    return units;
  }

  void AddRookFileTerms(int side, int square, const PawnEntry& pawns) {
    const int them = side ^ 1;
    const Bitboard file = FileSet(FileOf(square));
    // 2 on a file without pawns, 1 on a file with enemy pawns only.
    const int openness = (file & pos.pieces[side][PAWN]) ? 0 : (file & pos.pieces[them][PAWN]) ? 1 : 2;
    Add(side, TERM_ROOKS, RookFileOpenness[openness]);
    // On the seventh rank with enemy pawns there or the enemy king on the last rank.
    const Bitboard rank = RANK_1 << (8 * RankOf(square));
    if (RelativeRank(side, square) == 6 &&
        ((rank & pos.pieces[them][PAWN]) || RelativeRank(them, kingSquare[them]) == 0))
      Add(side, TERM_ROOKS, RookOnSeventh);
    // Behind an own passed pawn on its file, nothing between.
    for (int i = 0; i < 8 && pawns.passed[side][i]; ++i) {
      const int pawn = pawns.passed[side][i];
      if ((ForwardFile[side][square] & Bit(pawn)) && !(Between[square][pawn] & occ)) {
        Add(side, TERM_ROOKS, ROOK_BEHIND_PASSER);
        break;
      }
    }
  }

  void AddKingSafety(int side, int units) {
    // Without a queen an attack on the king rarely carries; only queen-led attacks count.
    if (pos.pieces[side][QUEEN])
      Add(side, TERM_KING_SAFETY, evalTables.kingSafetyScore[std::min(units, KING_SAFETY_UNITS - 1)]);
  }

  void AddPassedPawns(int side, const PawnEntry& pawns) {
    const int them = side ^ 1;
    const bool defenderBare = pos.pieces[them][ALL] == (pos.pieces[them][PAWN] | pos.pieces[them][KING]);
    const Bitboard enemyControl = attacks[them] | pawnAttacks[them] | KingAttacks[kingSquare[them]];
    for (int i = 0; i < 8 && pawns.passed[side][i]; ++i) {
      const int square = pawns.passed[side][i];
      const int rank = RelativeRank(side, square);
      Add(side, TERM_PASSED_PAWNS, PassedPawnBase[rank]);
      if (rank < 3) continue;
      const int stop = side == WHITE ? square + 8 : square - 8;
      // Defended by a pawn or standing beside one.
      const Bitboard supporters =
          PawnAttacks(Bit(square), them) | ((Bit(square) << 1) & NOT_FILE_A) | ((Bit(square) >> 1) & NOT_FILE_H);
      if (supporters & pos.pieces[side][PAWN]) Add(side, TERM_PASSED_PAWNS, PassedPawnSupported[rank]);
      // The path to promotion: empty and unguarded, or not, against a bare king or pieces.
      const Bitboard path = ForwardFile[side][square];
      const bool free = !(path & (occ | enemyControl));
      Add(side, TERM_PASSED_PAWNS, PassedPawnPath[(defenderBare ? 0 : 2) + (free ? 0 : 1)][rank]);
      if (!(Bit(stop) & occ)) Add(side, TERM_PASSED_PAWNS, PassedPawnStopEmpty[rank]);
      // Own king near the stop square, enemy king far from it.
      Add(side, TERM_PASSED_PAWNS,
          ScoreSub(DistanceScore[Distance(kingSquare[side], stop)], DistanceScore[Distance(kingSquare[them], stop)]));
    }
  }

  void AddThreats(int side) {
    const int them = side ^ 1;
    Add(side, TERM_PAWN_THREATS, Entry(PawnAttacksPiece, PopCount(pawnAttacks[side] & pos.pieces[them][ALL])));
    // Enemy pieces our pieces attack where no enemy pawn guards them.
    const Bitboard enemyPieces = pos.pieces[them][ALL] & ~pos.pieces[them][PAWN] & ~pos.pieces[them][KING];
    Add(side, TERM_THREATS, Entry(PieceAttacksUndefended, PopCount(attacks[side] & enemyPieces & ~pawnAttacks[them])));
    // A knight or bishop attacked and defended by nothing.
    const Bitboard defended = attacks[side] | pawnAttacks[side] | KingAttacks[kingSquare[side]];
    const Bitboard attacked = attacks[them] | pawnAttacks[them] | KingAttacks[kingSquare[them]];
    if ((pos.pieces[side][KNIGHT] | pos.pieces[side][BISHOP]) & attacked & ~defended)
      Add(side, TERM_THREATS, HANGING_MINOR);
  }

  int PawnlessUnits(int side) const {
    int units = 0;
    for (int kind = KNIGHT; kind <= QUEEN; ++kind) units += PAWNLESS_UNITS[kind] * PopCount(pos.pieces[side][kind]);
    return units;
  }

  int Run() {
    // 2. Ending table: a special evaluator answers alone; otherwise a scale and a bonus.
    double scale = 1.0;
    int bonus = 0;
    if (const EndingEntry* ending = ProbeEndingTable(pos.materialKey)) {
      if (ending->evaluator) {
        const int white = ending->evaluator(pos);
        const int result = SideToMove(pos) == WHITE ? white : -white;
        if constexpr (TRACED) {
          trace->special = true;
          trace->result = result;
        }
        return result;
      }
      scale = ending->scale;
      bonus = ending->bonus;
    }
    const double endingScale = scale;
    // 3. Pawn structure.
    const PawnEntry& pawns = EvaluatePawns(pos);
    Prepare();
    // 4-11. The terms of each side.
    std::array<int, 2> units{};
    for (int side = 0; side < 2; ++side) {
      AddCastlingRights(side);
      units[side] = AddPieces(side, pawns);
    }
    for (int side = 0; side < 2; ++side) {
      AddKingSafety(side, units[side]);
      AddThreats(side);
      AddPassedPawns(side, pawns);
      if (PopCount(pos.pieces[side][BISHOP]) >= 2) Add(side, TERM_BISHOP_PAIR, BISHOP_PAIR);
    }
    // 12. Blend by phase; S is in 1/24 millipawns.
    const int phase = ClampedPhase(pos.phase);
    const ScorePair total = ScoreAdd(ScoreAdd(ScoreSub(acc[WHITE], acc[BLACK]), pos.psqScore), pawns.score);
    int s = bonus + phase * OpenValue(total) + (OPENING_PHASE - phase) * EndValue(total);
    const int blended = s;
    // 13. Opposite-coloured bishops.
    // The counter's remainder 4 is meant to mark a single bishop, but three bishops leave it
    // too, and then "the" bishop would be whichever scans first: ask for one bishop each.
    bool oppositeBishops = false;
    if (pieceCounter[WHITE] % 8 == 4 && pieceCounter[BLACK] % 8 == 4 && PopCount(pos.pieces[WHITE][BISHOP]) == 1 &&
        PopCount(pos.pieces[BLACK][BISHOP]) == 1) {
      const bool whiteLight = Bit(BitScan(pos.pieces[WHITE][BISHOP])) & LIGHT_SQUARES;
      const bool blackLight = Bit(BitScan(pos.pieces[BLACK][BISHOP])) & LIGHT_SQUARES;
      oppositeBishops = whiteLight != blackLight;
    }
    if (oppositeBishops) {
      if (pieceCounter[WHITE] == BISHOP_COUNT && pieceCounter[BLACK] == BISHOP_COUNT)
        s = s - pawnCount[WHITE] * OPPOSITE_BISHOP_PAWN / 8 + pawnCount[BLACK] * OPPOSITE_BISHOP_PAWN / 8;
      else if (pos.phase < OPPOSITE_BISHOP_PHASE)
        scale = OPPOSITE_BISHOP_SCALE;
    }
    // 14. Scale, truncated toward zero.
    s = static_cast<int>(s * scale);
    // 15. With no other scale: drawish material without pawns, few pawns for the side ahead
    // when minor pieces are on the board. Without pawns the lead decides whatever the pieces
    // are, so that a minor piece added to an ending of rooks and queens cannot lower a score.
    if (scale == 1.0) {
      if (pawnCount[WHITE] + pawnCount[BLACK] == 0) {
        const int white = PawnlessUnits(WHITE);
        const int black = PawnlessUnits(BLACK);
        const int lead = std::abs(white - black);
        if (white + black > 0 && lead < static_cast<int>(PAWNLESS_SCALE.size()))
          s = static_cast<int>(s * PAWNLESS_SCALE[lead]);
      } else if (pieceCounter[WHITE] / 8 != 0 || pieceCounter[BLACK] / 8 != 0) {
        const int aheadPawns = pawnCount[s >= 0 ? WHITE : BLACK];
        if (aheadPawns <= 4) s = static_cast<int>(s * FEW_PAWNS_SCALE[aheadPawns]);
      }
    }
    // 16-18. To millipawns, add the tempo for the side to move, to centipawns; halves round
    // away from zero.
    const int v = DivideRoundingHalfAway(s, 24);
    const int r = SideToMove(pos) == WHITE ? v + TempoBonus[phase] : TempoBonus[phase] - v;
    const int result = std::clamp(DivideRoundingHalfAway(r, 10), -EVAL_LIMIT, EVAL_LIMIT);
    // 19. Remember it.
    StoreEvalCache(pos.key, result);
    if constexpr (TRACED) {
      trace->special = false;
      trace->endingScale = endingScale;
      trace->endingBonus = bonus;
      trace->phase = phase;
      trace->blended = blended;
      trace->oppositeBishops = oppositeBishops;
      trace->scale = scale;
      trace->scaled = s;
      trace->tempo = TempoBonus[phase];
      trace->result = result;
    }
    return result;
  }
};

}  // namespace

int EvaluatePortable(const Position& pos) { return Evaluation<false>(pos, nullptr).Run(); }

#if SARVIK_POPCOUNT_BUILD
namespace {

// The evaluation counts bits dozens of times; on processors with popcnt this build of it does
// each count in one instruction instead of a dozen.
SARVIK_BUILT_FOR_POPCOUNT int EvaluateWithPopcount(const Position& pos) {
  return Evaluation<false>(pos, nullptr).Run();
}

const bool cpuHasPopcount = CpuHasPopcount();

}  // namespace
#endif

int EvaluateUncached(const Position& pos) {
#if SARVIK_POPCOUNT_BUILD
  if (cpuHasPopcount) return EvaluateWithPopcount(pos);
#endif
  return EvaluatePortable(pos);
}

int Evaluate(const Position& pos) {
  // 1. The evaluation cache answers positions seen recently.
  int cached = 0;
  if (ProbeEvalCache(pos.key, cached)) return cached;
  return EvaluateUncached(pos);
}

int EvaluateTraced(const Position& pos, EvalTrace& trace) {
  trace = EvalTrace{};
  for (int side = 0; side < 2; ++side) {
    trace.pawnTerms[side] = ComputePawnTerms(pos, side);
    for (int kind = PAWN; kind <= KING; ++kind)
      for (Bitboard b = pos.pieces[side][kind]; b; b &= b - 1)
        trace.material[side] = ScoreAdd(trace.material[side], PSQ[WHITE][kind][RelativeSquare(side, BitScan(b))]);
  }
  return Evaluation<true>(pos, &trace).Run();
}
