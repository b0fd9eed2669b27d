// SearchPV: the principal-variation node with exact windows and generous extensions.
#include <algorithm>

#include "eval/eval.h"
#include "search/fifty_move_rule.h"
#include "search/move_picker.h"
#include "search/quiesce.h"
#include "search/search_nodes.h"
#include "search/search_params.h"
#include "search/search_tables.h"
#include "search/static_exchange.h"
#include "search/transposition_table.h"

namespace {

constexpr int IID_DEPTH = 10;
constexpr int SINGULAR_DEPTH = 10;
constexpr int SINGULAR_MARGIN = 20;

// The reduced depth of a late move; 2 and 3 half-plies go straight to quiescence.
int ReducedDepth(int newDepth, int r) {
  const int reduced = newDepth - 2 - r;
  return reduced == 2 || reduced == 3 ? 0 : reduced;
}

}  // namespace

int SearchPV(Position& pos, int alpha, int beta, int depth, int ply, Move& bestMove, PvLine& pv) {
  pv[0] = 0;
  // 1. Stop flag and input poll.
  if (PollStops()) return 0;
  bestMove = 0;
  // The fifty-move rule: a draw, scored as a repetition is, unless mated here; the line
  // ends here.
  if (IsFiftyMoveDraw(pos)) return RepetitionScore(ply);
  // 2. Below one ply the quiescence search answers.
  if (depth < 2) return Quiesce(pos, alpha, beta, 0, ply, bestMove);
  if (ply >= MAX_SEARCH_PLY) return Evaluate(pos);
  const std::uint64_t tableKey = TableKey(pos);
  const int s = SideToMove(pos);
  const int them = s ^ 1;
  const int alphaAtEntry = alpha;
  // 3. The table gives only a move (and its score), never a cut-off.
  Move hashMove = 0;
  int hashScore = 0;
  if (const HashEntry* entry = ProbeTransTable(tableKey); entry && entry->depth >= depth - 6) {
    hashMove = EntryMove(*entry);
    hashScore = ScoreFromTable(entry->score, ply);
  }
  // 4. Static evaluation.
  const int eval = Evaluate(pos);
  pos.staticEval = eval;
  // 5. Internal iterative deepening finds a first move to try.
  if (!hashMove && depth >= IID_DEPTH) {
    PvLine scratch;
    SearchPV(pos, alpha, beta, depth - 4, ply, hashMove, scratch);
    if (stopFlag) return 0;
  }
  // 6-7. Replies in check, the picker.
  const int evasions = pos.inCheck && depth >= 6 ? CountEvasions(pos) : 10;
  MovePicker picker;
  InitPicker(picker, pos, pos.inCheck ? PICK_EVASIONS : PICK_MAIN, hashMove, mainKillers[ply][0], mainKillers[ply][1]);
  const int phase = std::min(pos.phase, 24);
  int best = -INFINITE_SCORE;
  QuietMove quiets[MAX_MOVES];
  int quietCount = 0;
  int cutQuiet = -1;
  int movesSearched = 0;
  int lateMoves = 0;
  Position child;
  PvLine childPv;
  for (Move move; (move = NextMove(picker)) != 0;) {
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
      value = RepetitionScore(ply);
    } else {
      const int pieceType = PieceTypeOn(pos, s, from);
      QuietMove* quiet = nullptr;
      if (!tactical) {
        thisQuiet = quietCount;
        quiet = &quiets[quietCount++];
        *quiet = {pieceType, from, to, 0, false};
      }
      // Extensions, in half-plies, at most 2.
      int extension = 0;
      bool noReduce = false;
      if (useExtensions) {
        if (pos.inCheck) extension += (evasions < 3 ? 1 : 0) + (movesSearched == 1 ? 1 : 0);
        if (child.inCheck) ++extension;
        if (IsSafePawnAdvance(pos, move)) {
          ++extension;
          noReduce = true;
        }
        if (!pos.inCheck && capture && kind <= MOVE_DOUBLE_STEP) {
          const int exchange = StaticExchange(pos, move, 0);
          if (exchange == 0)
            extension += 2;
          else if (exchange > 0)
            ++extension;
        }
        if (extension < 2 && move == hashMove && depth >= SINGULAR_DEPTH) {
          Move singularBest;
          const int singular = SearchZW(pos, hashScore - SINGULAR_MARGIN, depth / 2, ply, singularBest, hashMove, 0);
          if (stopFlag) return 0;
          if (singular < hashScore - SINGULAR_MARGIN) ++extension;
        }
        extension = std::min(extension, 2);
      }
      const int newDepth = depth + extension;
      if (!tactical && newDepth < 10 && StaticExchange(pos, move, 0) < 0) noReduce = true;
      child.staticEval = NOT_EVALUATED;
      Move childBest;
      if (movesSearched == 1) {
        value = -SearchPV(child, -beta, -alpha, newDepth - 2, ply + 1, childBest, childPv);
        childIsPv = true;
      } else {
        bool done = false;
        if (move != mainKillers[ply][0] && move != mainKillers[ply][1] && !tactical && !noReduce) {
          ++lateMoves;
          int r = 0;
          if (newDepth >= 6) {
            const bool losing = newDepth / 2 > 5 && StaticExchange(pos, move, 0) < 0;
            r = lmrTable[0][phase][std::min(lateMoves + (losing ? 7 : 0), 127)];
          }
          if (lmrEnabled && newDepth >= 6 && r >= 2 && best > -31900 && !child.inCheck &&
              (newDepth >= 10 || !MoveThreatens(child))) {
            value = -SearchZW(child, -alpha, ReducedDepth(newDepth, r), ply + 1, childBest, 0, 0);
            if (stopFlag) return 0;
            done = value <= alpha;
          }
        }
        if (!done) {
          value = -SearchZW(child, -alpha, newDepth - 2, ply + 1, childBest, 0, 0);
          if (stopFlag) return 0;
          if (value > alpha) {
            value = -SearchPV(child, -beta, -alpha, newDepth - 2, ply + 1, childBest, childPv);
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
    if (value > best) {
      best = value;
      if (value > alpha) {
        alpha = value;
        bestMove = move;
        if (!childIsPv) childPv[0] = 0;
        CopyPv(pv, move, childPv);
        if (value >= beta) {
          if (pos.inCheck) {
            if (!capture && kind < MOVE_EN_PASSANT) UpdateKillers(evasionKillers[ply], move);
          } else if (!tactical) {
            UpdateKillers(mainKillers[ply], move);
            cutQuiet = thisQuiet;
          }
          break;
        }
      }
    }
  }
  if (stopFlag) return 0;
  if (movesSearched == 0) best = pos.inCheck ? ply - MATE_VALUE : 0;
  if (cutQuiet >= 0) UpdateAfterQuietCut(s, quiets, quietCount, cutQuiet, depth);
  const int bound = best <= alphaAtEntry ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
  StoreTransTable(tableKey, best, depth, bound, bestMove, 0, ply);
  return best;
}
