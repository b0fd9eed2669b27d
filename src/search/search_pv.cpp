// SearchPV: the principal-variation node with exact windows and generous extensions.
#include <algorithm>
#include <cassert>

#include "eval/eval.h"
#include "search/fifty_move_rule.h"
#include "search/move_picker.h"
#include "search/quiesce.h"
#include "search/search_nodes.h"
#include "search/search_params.h"
#include "search/search_tables.h"
#include "search/static_exchange.h"
#include "search/tablebase.h"
#include "search/transposition_table.h"

namespace {

// Depths in half-plies, margins in centipawns.

// A table move is trusted from an entry at most this much shallower than the node.
constexpr int HASH_MOVE_DEPTH_SLACK = 6;
// Without a table move, from IID_DEPTH on the node first searches itself this much shallower.
constexpr int IID_DEPTH = 10;
constexpr int IID_REDUCTION = 4;
// Legal replies to a check are counted from this depth on; fewer than FEW_EVASIONS extend.
constexpr int COUNT_EVASIONS_DEPTH = 6;
constexpr int FEW_EVASIONS = 3;
// The hash move is extended when, from SINGULAR_DEPTH on, every other move stays this far
// below its score at half the depth.
constexpr int SINGULAR_DEPTH = 10;
constexpr int SINGULAR_MARGIN = 20;
// Below this new depth a quiet move that loses material is searched at full depth.
constexpr int LOSING_QUIET_DEPTH = 10;

}  // namespace

int SearchPV(Position& pos, int alpha, int beta, int depth, int ply, Move& bestMove, PvLine& pv) {
  SearchThread& thread = *searchThread;
  assert(alpha < beta);  // a window with room for a score
  assert(ply >= 0 && ply <= MAX_SEARCH_PLY);
  pv[0] = 0;
  // 1. Stop flag and input poll; the ply reached, for the progress lines.
  if (PollStops()) return 0;
  NoteSelDepth(thread, ply);
  bestMove = 0;
  // 2. The fifty-move rule: a draw, scored as a repetition is, unless mated here; the line
  // ends here.
  if (IsFiftyMoveDraw(pos)) return RepetitionScore(ply);
  // 3. Below one ply the quiescence search answers.
  if (depth < ONE_PLY) return Quiesce(pos, alpha, beta, 0, ply, bestMove);
  // 4. The per-ply tables end here.
  if (ply >= MAX_SEARCH_PLY) return Evaluate(pos);
  const std::uint64_t tableKey = TableKey(pos);
  const int s = SideToMove(pos);
  const int them = s ^ 1;
  const int alphaAtEntry = alpha;
  // 5. The table gives only a move (and its score), never a cut-off.
  Move hashMove = 0;
  int hashScore = 0;
  if (const std::optional<HashData> entry = ProbeTransTable(tableKey);
      entry && entry->depth >= depth - HASH_MOVE_DEPTH_SLACK) {
    hashMove = EntryMove(*entry);
    hashScore = ScoreFromTable(entry->score, ply);
  }
  // 6. The tablebases, right after a capture or pawn move into few pieces: a result that
  //    decides the window ends the node; otherwise a win is a floor under the node's score (a
  //    mate may still be found above it) and a loss a ceiling over it.
  int floor = -INFINITE_SCORE;
  int ceiling = INFINITE_SCORE;
  if (ShouldProbeTablebase(pos, depth))
    if (const std::optional<TablebaseValue> tb = ProbeTablebase(pos, ply)) {
      if (tb->bound == BOUND_EXACT || (tb->bound == BOUND_LOWER ? tb->score >= beta : tb->score <= alpha)) {
        StoreTransTable(tableKey, tb->score, std::min(depth + TB_STORE_EXTRA_DEPTH, MAX_STORED_DEPTH), tb->bound, 0, 0,
                        ply);
        return tb->score;
      }
      if (tb->bound == BOUND_LOWER) {
        floor = tb->score;
        alpha = std::max(alpha, floor);
      } else {
        ceiling = tb->score;
      }
    }
  // 7. Static evaluation.
  const int eval = Evaluate(pos);
  pos.staticEval = eval;
  // 8. Internal iterative deepening finds a first move to try.
  if (!hashMove && depth >= IID_DEPTH) {
    PvLine scratch;
    SearchPV(pos, alpha, beta, depth - IID_REDUCTION, ply, hashMove, scratch);
    if (stopFlag) return 0;
  }
  // 9-10. Replies in check, the picker.
  const int evasions = pos.inCheck && depth >= COUNT_EVASIONS_DEPTH ? CountEvasions(pos) : UNCOUNTED_EVASIONS;
  MovePicker picker;
  InitPicker(picker, pos, pos.inCheck ? PICK_EVASIONS : PICK_MAIN, hashMove, thread.mainKillers[ply][0],
             thread.mainKillers[ply][1]);
  const int phase = ClampedPhase(pos.phase);
  int best = -INFINITE_SCORE;
  QuietMove quiets[MAX_MOVES];
  int quietCount = 0;
  int cutQuiet = -1;
  int movesSearched = 0;
  int lateMoves = 0;
  Position child;
  PvLine childPv;
  for (Move move; (move = NextMove(picker)) != 0;) {
    // 11. Moves not searched here; make the others.
    if (SkippedUnderPromotion(pos, move)) continue;
    if (!MakeLegalMove(pos, child, move)) continue;
    ++movesSearched;
    childPv[0] = 0;
    bool childIsPv = false;
    int value;
    int thisQuiet = -1;
    const int from = MoveFrom(move);
    const int to = MoveTo(move);
    const int kind = MoveKindOf(move);
    const bool capture = (pos.pieces[them][ALL] & Bit(to)) != 0;
    const bool tactical = pos.inCheck || IsTactical(pos, move);
    if (IsRepetition(child)) {
      // 12. A repetition takes the draw score without a search.
      value = RepetitionScore(ply);
    } else {
      // 13. Quiet moves are remembered for the history and gain updates.
      const int pieceType = PieceTypeOn(pos, s, from);
      QuietMove* quiet = nullptr;
      if (!tactical) {
        assert(quietCount < MAX_MOVES);
        thisQuiet = quietCount;
        quiet = &quiets[quietCount++];
        *quiet = {pieceType, from, to, 0, false};
      }
      // 14. Extensions, more generous than off the principal variation.
      int extension = 0;
      bool noReduce = false;
      if (searchParams.useExtensions) {
        if (pos.inCheck) extension += (evasions < FEW_EVASIONS ? 1 : 0) + (movesSearched == 1 ? 1 : 0);
        if (child.inCheck) ++extension;
        if (IsSafePawnAdvance(pos, move)) {
          ++extension;
          noReduce = true;
        }
        if (!pos.inCheck && capture && kind <= MOVE_DOUBLE_STEP) {
          const int exchange = StaticExchange(pos, move, 0);
          if (exchange == 0)
            extension += MAX_EXTENSION;
          else if (exchange > 0)
            ++extension;
        }
        if (extension < MAX_EXTENSION && move == hashMove && depth >= SINGULAR_DEPTH) {
          Move singularBest;
          const int singular =
              SearchZW(pos, hashScore - SINGULAR_MARGIN, depth / ONE_PLY, ply, singularBest, hashMove, 0);
          if (stopFlag) return 0;
          if (singular < hashScore - SINGULAR_MARGIN) ++extension;
        }
        extension = std::min(extension, MAX_EXTENSION);
      }
      const int newDepth = depth + extension;
      if (!tactical && newDepth < LOSING_QUIET_DEPTH && StaticExchange(pos, move, 0) < 0) noReduce = true;
      child.staticEval = NOT_EVALUATED;
      Move childBest;
      if (movesSearched == 1) {
        // 15. The first move gets the full window.
        value = -SearchPV(child, -beta, -alpha, newDepth - ONE_PLY, ply + 1, childBest, childPv);
        childIsPv = true;
      } else {
        // 16. Later moves: a reduced zero-window search for late quiet moves, then a zero
        // window at full depth, then the full window for a move that beats alpha.
        bool done = false;
        if (move != thread.mainKillers[ply][0] && move != thread.mainKillers[ply][1] && !tactical && !noReduce) {
          ++lateMoves;
          int r = 0;
          if (newDepth >= LMR_MIN_DEPTH) r = lmrTable[0][phase][ReductionColumn(pos, move, newDepth, lateMoves)];
          if (searchParams.lmrEnabled && newDepth >= LMR_MIN_DEPTH && r >= 2 && best > MATED_SCORE_LIMIT &&
              !child.inCheck && (newDepth >= THREAT_REDUCTION_DEPTH || !MoveThreatens(child))) {
            value = -SearchZW(child, -alpha, ReducedDepth(newDepth, r), ply + 1, childBest, 0, 0);
            if (stopFlag) return 0;
            done = value <= alpha;
          }
        }
        if (!done) {
          value = -SearchZW(child, -alpha, newDepth - ONE_PLY, ply + 1, childBest, 0, 0);
          if (stopFlag) return 0;
          if (value > alpha) {
            value = -SearchPV(child, -beta, -alpha, newDepth - ONE_PLY, ply + 1, childBest, childPv);
            childIsPv = true;
          }
        }
      }
      if (stopFlag) return 0;
      if (quiet && child.staticEval != NOT_EVALUATED) {
        quiet->gain = -eval - child.staticEval;
        quiet->measured = true;
      }
    }
    // 17. A better value raises alpha and takes the child's line; a cut-off ends the node.
    if (value > best) {
      best = value;
      if (value > alpha) {
        alpha = value;
        bestMove = move;
        if (!childIsPv) childPv[0] = 0;
        CopyPv(pv, move, childPv);
        if (value >= beta) {
          if (pos.inCheck) {
            if (!capture && kind < MOVE_EN_PASSANT) UpdateKillers(thread.evasionKillers[ply], move);
          } else if (!tactical) {
            UpdateKillers(thread.mainKillers[ply], move);
            cutQuiet = thisQuiet;
          }
          break;
        }
      }
    }
  }
  if (stopFlag) return 0;
  // 18. No legal move: mate or stalemate.
  if (movesSearched == 0) best = pos.inCheck ? ply - MATE_VALUE : 0;
  best = std::clamp(best, floor, ceiling);
  // 19. The history learns from a quiet cut-off.
  if (cutQuiet >= 0) UpdateAfterQuietCut(s, quiets, quietCount, cutQuiet, depth);
  // 20. The table keeps the result with its bound.
  int bound = best <= alphaAtEntry ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
  // A score that the tables' floor or ceiling set is known only from that side.
  if (bound == BOUND_EXACT && best == floor) bound = BOUND_LOWER;
  if (bound == BOUND_EXACT && best == ceiling) bound = BOUND_UPPER;
  StoreTransTable(tableKey, best, depth, bound, bestMove, 0, ply);
  return best;
}
