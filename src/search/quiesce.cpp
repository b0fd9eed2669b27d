// Quiesce: stand pat, delta pruning, captures and checks, evasions in check.
#include "search/quiesce.h"

#include <algorithm>
#include <cassert>

#include "eval/eval.h"
#include "search/fifty_move_rule.h"
#include "search/move_picker.h"
#include "search/node_support.h"
#include "search/search_tables.h"
#include "search/static_exchange.h"
#include "search/transposition_table.h"

namespace {

// Depths in half-plies (quiescence counts down from 0), margins in centipawns.

// A capture is skipped when even winning the piece outright (plus this margin) would not
// reach alpha.
constexpr int DELTA_MARGIN = 90;
// The table is not probed below this depth.
constexpr int PROBE_FLOOR = -10;
// Below this depth only moves onto the last move's origin square are searched.
constexpr int RECAPTURE_DEPTH = -14;
// From this depth down only check evasions go on.
constexpr int CHECKS_ONLY_DEPTH = -60;

}  // namespace

int Quiesce(Position& pos, int alpha, int beta, int depth, int ply, Move& bestMove) {
  SearchThread& thread = *searchThread;
  assert(alpha < beta);  // a window with room for a score
  assert(ply >= 0 && ply <= MAX_SEARCH_PLY && depth <= 0);
  // 1. Stop flag and input poll; the ply reached, for the progress lines.
  if (PollStops()) return 0;
  NoteSelDepth(thread, ply);
  bestMove = 0;
  // 2. The fifty-move rule: a draw, scored as a repetition is, unless mated here.
  if (IsFiftyMoveDraw(pos)) return RepetitionScore(ply);
  // 3. The per-ply tables end here.
  if (ply >= MAX_SEARCH_PLY) return Evaluate(pos);
  const bool zeroWindow = beta == alpha + 1;
  // 4. Table probe: a cut-off only in a zero window.
  const std::uint64_t tableKey = TableKey(pos);
  Move hashMove = 0;
  if (depth >= PROBE_FLOOR) {
    if (const std::optional<HashData> entry = ProbeTransTable(tableKey)) {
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
    InitPicker(picker, pos, PICK_EVASIONS, hashMove, thread.evasionKillers[ply][0], thread.evasionKillers[ply][1]);
  }
  const int phase = ClampedPhase(pos.phase);
  Position child;
  for (Move move; (move = NextMove(picker)) != 0;) {
    const int kind = MoveKindOf(move);
    // 9. No under-promotions here.
    if (kind >= MOVE_PROMO_KNIGHT) continue;
    const int to = MoveTo(move);
    if (!pos.inCheck) {
      // 10. Delta pruning, unless the move checks directly or promotes.
      if (!GivesDirectCheck(pos, move) && kind < MOVE_CASTLE) {
        const int captured = PieceTypeOn(pos, SideToMove(pos) ^ 1, to);
        if (eval + DELTA_MARGIN + QuiesceValue(phase, captured) < alpha) {
          CountNode();
          continue;
        }
      }
      // 11. Deep down only a move onto the last move's origin square is searched; that square
      // was just vacated, so in practice the node stands pat.
      if (depth < RECAPTURE_DEPTH && to != MoveFrom(pos.lastMove)) continue;
    } else if (best >= MATED_SCORE_LIMIT && kind <= MOVE_DOUBLE_STEP &&
               !(pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(to)) && StaticExchange(pos, move, 0) < 0) {
      // 12. Once mate is averted, quiet evasions that lose material are skipped.
      continue;
    }
    // 13. Make it; skip it if illegal.
    if (!MakeLegalMove(pos, child, move)) continue;
    ++legalMoves;
    // 14. At depth 0 the quiet moves of the checks generator must really check.
    if (checksAllowed && kind < MOVE_EN_PASSANT && !(pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(to)) && !child.inCheck)
      continue;
    // 15. Search it one ply deeper; a better score raises alpha, a cut-off ends the node.
    Move childBest;
    const int score = -Quiesce(child, -beta, -alpha, depth - ONE_PLY, ply + 1, childBest);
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
  // 16. In check with no legal move: mated.
  if (legalMoves == 0) best = ply - MATE_VALUE;
  // 17. Zero-window results go to the table: the first layer at depth 0, deeper ones at -2.
  if (zeroWindow)
    StoreTransTable(tableKey, best, depth == 0 ? 0 : -ONE_PLY, best < beta ? BOUND_UPPER : BOUND_LOWER,
                    best < beta ? 0 : bestMove, 0, ply);
  return best;
}
