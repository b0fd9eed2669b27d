// Quiesce: stand pat, delta pruning, captures and checks, evasions in check.
#include "search/quiesce.h"

#include <algorithm>

#include "eval/eval.h"
#include "search/fifty_move_rule.h"
#include "search/move_picker.h"
#include "search/node_support.h"
#include "search/search_tables.h"
#include "search/static_exchange.h"
#include "search/transposition_table.h"

namespace {

constexpr int DELTA_MARGIN = 90;
constexpr int PROBE_FLOOR = -10;  // no table probe below this depth
constexpr int CHECKS_ONLY_DEPTH = -60;
constexpr int RECAPTURE_DEPTH = -14;  // below it only recaptures of the last move's square

}  // namespace

int Quiesce(Position& pos, int alpha, int beta, int depth, int ply, Move& bestMove) {
  // 1-2. Stop flag and input poll.
  if (PollStops()) return 0;
  bestMove = 0;
  // 3. The fifty-move rule: a draw, scored as a repetition is, unless mated here.
  if (IsFiftyMoveDraw(pos)) return RepetitionScore(ply);
  // The per-ply tables end here.
  if (ply >= MAX_SEARCH_PLY) return Evaluate(pos);
  const bool zeroWindow = beta == alpha + 1;
  // 4. Table probe: a cut-off only in a zero window.
  const std::uint64_t tableKey = TableKey(pos);
  Move hashMove = 0;
  if (depth >= PROBE_FLOOR) {
    if (const HashEntry* entry = ProbeTransTable(tableKey)) {
      const int score = ScoreFromTable(entry->score, ply);
      const int bound = EntryBound(*entry);
      if (zeroWindow && entry->depth >= depth &&
          (((bound & BOUND_LOWER) && score >= beta) || ((bound & BOUND_UPPER) && score < beta)))
        return score;
      if (pos.inCheck) hashMove = EntryMove(*entry);
    }
  }
  // 5. Static evaluation.
  const int eval = Evaluate(pos);
  pos.staticEval = eval;
  // One ply before the rule any reversible move claims the draw, so standing pat is worth
  // at least that.
  int standPat = eval;
  if (!pos.inCheck && pos.halfmoveClock >= FIFTY_MOVE_PLIES - 1 && HasReversibleMove(pos))
    standPat = std::max(eval, RepetitionScore(ply));
  // 6. Very deep: only check evasions go on.
  if (depth <= CHECKS_ONLY_DEPTH) {
    if (!pos.inCheck) return standPat;
    hashMove = 0;
  }
  // 7-8. Stand pat, or evasions.
  MovePicker picker;
  int best;
  int legalMoves;
  bool checksAllowed = false;
  if (!pos.inCheck) {
    if (standPat >= beta) return standPat;
    alpha = std::max(alpha, standPat);
    best = standPat;
    legalMoves = 1;
    const int kind = depth < 0 ? PICK_QUIESCE_DEEP : zeroWindow ? PICK_QUIESCE_ZERO : PICK_QUIESCE_WIDE;
    checksAllowed = depth == 0;
    InitPicker(picker, pos, kind, hashMove, 0, 0);
  } else {
    best = -INFINITE_SCORE;
    legalMoves = 0;
    InitPicker(picker, pos, PICK_EVASIONS, hashMove, evasionKillers[ply][0], evasionKillers[ply][1]);
  }
  const int phase = std::min(pos.phase, 24);
  Position child;
  for (Move move; (move = NextMove(picker)) != 0;) {
    const int kind = MoveKindOf(move);
    // 1. No under-promotions here.
    if (kind >= MOVE_PROMO_KNIGHT) continue;
    const int to = MoveTo(move);
    if (!pos.inCheck) {
      // 2. Delta pruning, unless the move checks directly or promotes.
      if (!GivesDirectCheck(pos, move) && kind < MOVE_CASTLE) {
        const int captured = PieceTypeOn(pos, SideToMove(pos) ^ 1, to);
        if (eval + DELTA_MARGIN + QuiesceValue(phase, captured) < alpha) {
          ++nodeCount;
          continue;
        }
      }
      // 3. Deep down only a move onto the last move's origin square is searched; that square
      // was just vacated, so in practice the node stands pat.
      if (depth < RECAPTURE_DEPTH && to != MoveFrom(pos.lastMove)) continue;
    } else if (best > -31901 && kind <= MOVE_DOUBLE_STEP && !(pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(to)) &&
               StaticExchange(pos, move, 0) < 0) {
      // 3. Once mate is averted, quiet evasions that lose material are skipped.
      continue;
    }
    // 4. Make it; skip it if illegal.
    if (!MakeLegalMove(pos, child, move)) continue;
    ++legalMoves;
    // 5. At depth 0 the quiet moves of the checks generator must really check.
    if (checksAllowed && kind < MOVE_EN_PASSANT && !(pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(to)) && !child.inCheck)
      continue;
    Move childBest;
    const int score = -Quiesce(child, -beta, -alpha, depth - 2, ply + 1, childBest);
    if (stopFlag) return 0;
    if (score > best) {
      best = score;
      if (score > alpha) {
        alpha = score;
        bestMove = move;
        if (score >= beta) break;
      }
    }
  }
  if (legalMoves == 0) best = ply - MATE_VALUE;
  if (zeroWindow)
    StoreTransTable(tableKey, best, depth == 0 ? 0 : -2, best < beta ? BOUND_UPPER : BOUND_LOWER,
                    best < beta ? 0 : bestMove, 0, ply);
  return best;
}
