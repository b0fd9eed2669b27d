// SearchZW: the selective zero-window node.
#include <algorithm>
#include <cstdlib>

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

constexpr int FUTILITY_DEPTH = 12;  // futility and razoring below this depth
constexpr int NULL_MOVE_DEPTH = 6;
constexpr int VERIFY_DEPTH = 12;  // null-move fail-highs from here on are verified
constexpr int MULTI_CUT_DEPTH = 101;
constexpr int RAZOR_MARGIN = 50;
constexpr int WINNING_EVAL = 400;

bool HasPiecesBesidesPawns(const Position& pos, int side) {
  return pos.pieces[side][ALL] != (pos.pieces[side][PAWN] | pos.pieces[side][KING]);
}

// The most negative square threat against the side to move's pieces, queens first; the
// scan ends once the threat is already larger than a piece of the next kind could add.
int WorstThreat(const Position& pos) {
  const int s = SideToMove(pos);
  int threat = 0;
  for (int kind = QUEEN; kind >= PAWN; --kind) {
    if (threat < -kind) break;
    for (Bitboard b = pos.pieces[s][kind]; b; b &= b - 1) threat = std::min(threat, SquareThreat(pos, BitScan(b)));
  }
  return threat;
}

// Multi-cut: three of the first fourteen moves failing high at reduced depth end the node.
bool MultiCut(Position& pos, int beta, int depth, int ply, Move hashMove, Move excluded) {
  MovePicker picker;
  InitPicker(picker, pos, PICK_MAIN, hashMove, mainKillers[ply][0], mainKillers[ply][1]);
  Position child;
  int tried = 0;
  int cuts = 0;
  for (Move move; cuts < 3 && tried < 14 && (move = NextMove(picker)) != 0;) {
    if (move == excluded || SkippedUnderPromotion(pos, move)) continue;
    if (!MakeLegalMove(pos, child, move)) continue;
    ++tried;
    Move childBest;
    const int value = -SearchZW(child, 1 - beta, depth - 10, ply + 1, childBest, 0, 0);
    if (stopFlag) return false;
    if (value >= beta) ++cuts;
  }
  return cuts >= 3;
}

}  // namespace

int SearchZW(Position& pos, int beta, int depth, int ply, Move& bestMove, Move excluded, int afterNull) {
  // 1. Stop flag and input poll.
  if (PollStops()) return 0;
  bestMove = 0;
  // The fifty-move rule: a draw, scored as a repetition is, unless mated here.
  if (IsFiftyMoveDraw(pos)) return RepetitionScore(ply);
  // 2. Below one ply the quiescence search answers.
  if (depth < 2) return Quiesce(pos, beta - 1, beta, 0, ply, bestMove);
  if (ply >= MAX_SEARCH_PLY) return Evaluate(pos);
  const int s = SideToMove(pos);
  const int them = s ^ 1;
  // Near the rule the static evaluation cannot see the draw coming: nothing is pruned on it.
  const bool nearRule = NearFiftyMoveRule(pos);
  const std::uint64_t tableKey = TableKey(pos);
  // 3. Table: a cut-off, or the hash move, bound and cut flag for the estimate below.
  Move hashMove = 0;
  int cutFlag = 0;
  int tableBound = 0;
  int tableScore = 0;
  if (!excluded) {
    if (const HashEntry* entry = ProbeTransTable(tableKey)) {
      tableScore = ScoreFromTable(entry->score, ply);
      tableBound = EntryBound(*entry);
      if (entry->depth >= depth &&
          (((tableBound & BOUND_LOWER) && tableScore >= beta) || ((tableBound & BOUND_UPPER) && tableScore < beta)))
        return tableScore;
      hashMove = EntryMove(*entry);
      cutFlag = EntryCutFlag(*entry);
    }
  }
  // 4. Static evaluation.
  const int eval = Evaluate(pos);
  pos.staticEval = eval;
  // 5. A side far ahead against no queen and no pawn about to promote needs less depth.
  if (depth >= 4 && !pos.inCheck && eval > WINNING_EVAL && !pos.pieces[them][QUEEN] &&
      !(pos.pieces[them][PAWN] & PromoRank[them]))
    depth -= 2;
  // 6. The estimate refined by the table's bound.
  int refined = eval;
  if (tableBound == BOUND_EXACT)
    refined = tableScore;
  else if (tableBound == BOUND_LOWER)
    refined = std::max(eval, tableScore);
  else if (tableBound == BOUND_UPPER)
    refined = std::min(eval, tableScore);

  // Pruning before the moves.
  if (!afterNull && !pos.inCheck && std::abs(beta) <= MATE_THRESHOLD && !(refined < beta - 10 && cutFlag == 0)) {
    // Static null move: far enough above beta, allowing for what the opponent threatens.
    if (depth < NULL_MOVE_DEPTH && !nearRule) {
      if (refined > beta + selectivityBaseMargin + 5 * selectiveIncrement + threatMargin[17]) return beta;
      const int threat = (pos.pieces[them][PAWN] & PromoRank[them]) ? 0 : WorstThreat(pos);
      const double margin = refined - 10 - (depth - 2) * selectiveIncrement - threatMargin[std::min(-threat, 19)];
      if (static_cast<int>(margin) >= beta) return beta;
    }
    // Null move, verified at larger depths.
    bool nullFailed = false;
    if (depth >= NULL_MOVE_DEPTH && (depth < MULTI_CUT_DEPTH || !mcExclusive) && HasPiecesBesidesPawns(pos, s) &&
        refined >= beta) {
      const int reduction = 3 + (depth - 8) / 8 + (refined > beta + 110 ? 1 : 0);
      Position child;
      MakeMove(pos, child, 0);
      Move childBest;
      const int value = -SearchZW(child, 1 - beta, depth - 2 - 2 * reduction, ply + 1, childBest, 0, 1);
      if (stopFlag) return 0;
      if (std::abs(value) <= MATE_THRESHOLD && value >= beta) {
        if (depth < VERIFY_DEPTH) return beta;
        Move verifyBest;
        const int verified = SearchZW(pos, beta, depth - 10, ply, verifyBest, 0, 1);
        if (stopFlag) return 0;
        if (verified >= beta) return beta;
      }
      nullFailed = true;
    }
    // Multi-cut at very large depths.
    if ((depth > 100 && nullFailed) || (depth >= MULTI_CUT_DEPTH && mcExclusive)) {
      if (MultiCut(pos, beta, depth, ply, hashMove, excluded)) return beta;
      if (stopFlag) return 0;
    }
  }

  // Razoring and the picker.
  MovePicker picker;
  int best = -INFINITE_SCORE;
  bool razoring = false;
  if (pos.inCheck) {
    InitPicker(picker, pos, PICK_EVASIONS, hashMove, mainKillers[ply][0], mainKillers[ply][1]);
  } else if (depth < FUTILITY_DEPTH && !nearRule && eval + RAZOR_MARGIN + futilityMargin[depth] < beta) {
    razoring = true;
    best = eval;
    InitPicker(picker, pos, PICK_QUIESCE_ZERO, hashMove, 0, 0);
  } else {
    InitPicker(picker, pos, PICK_MAIN, hashMove, mainKillers[ply][0], mainKillers[ply][1]);
  }
  const int evasions = depth >= 18 && pos.inCheck ? CountEvasions(pos) : 10;
  const int phase = std::min(pos.phase, 24);

  QuietMove quiets[MAX_MOVES];
  int quietCount = 0;
  int cutQuiet = -1;
  int movesSearched = 0;
  int reached = 0;  // moves that got a value (searched or repeated)
  int lateMoves = 0;
  bool futilityRecorded = false;
  Position child;
  for (Move move; (move = NextMove(picker)) != 0;) {
    // 1. Moves not searched here.
    if (move == excluded || SkippedUnderPromotion(pos, move)) continue;
    // 2. Make it.
    if (!MakeLegalMove(pos, child, move)) continue;
    ++movesSearched;
    int value;
    int thisQuiet = -1;
    const bool tactical = pos.inCheck || IsTactical(pos, move);
    const int from = MoveFrom(move);
    const int to = MoveTo(move);
    if (IsRepetition(child)) {
      // 3. A repetition takes the draw score without a search.
      value = RepetitionScore(ply);
    } else {
      // 4. Quiet moves are remembered for the history and gain updates.
      const int pieceType = PieceTypeOn(pos, s, from);
      QuietMove* quiet = nullptr;
      if (!tactical) {
        thisQuiet = quietCount;
        quiet = &quiets[quietCount++];
        *quiet = {pieceType, from, to, 0, false};
      }
      // 5. Extensions.
      int extension = 0;
      bool noReduce = false;
      if (useExtensions) {
        if (pos.inCheck && evasions == 1) ++extension;
        if (child.inCheck) ++extension;
        if (depth > 8 && IsSafePawnAdvance(pos, move)) noReduce = true;
        const int kind = MoveKindOf(move);
        if (extension == 0 && !pos.inCheck && kind <= MOVE_DOUBLE_STEP && (pos.pieces[them][ALL] & Bit(to))) {
          const int window = QuiesceValue(phase, PieceTypeOn(pos, them, to));
          if (eval < beta && beta < eval + window && !LosesExchange(pos, move)) {
            ++extension;
            noReduce = true;
          }
        }
        extension = std::min(extension, 2);
      }
      const int newDepth = depth + extension;
      const int gain = gainTable[s][pieceType][from][to];
      // 6. Futility and move-count pruning of quiet moves near the leaves.
      if (newDepth < FUTILITY_DEPTH && !nearRule && move != hashMove && !tactical && !child.inCheck && best > -31900 &&
          !noReduce) {
        const int plies = newDepth / 2;
        bool prune = false;
        if (plies == 1) {
          prune = movesSearched > 1 && (movesSearched >= hardMovesOne || gain / 100 < hardPruneScoreThreshold);
        } else if (plies == 2) {
          prune = !MoveThreatens(child) && (movesSearched >= hardMovesTwo || gain / 100 < hardPruneScoreThreshold);
        } else if (movesSearched >= 7) {
          prune = !MoveThreatens(child) && eval + 4 * newDepth - 16 + gain / 100 < beta;
        }
        if (!prune) {
          futilityRecorded = true;
          prune = eval + futilityMargin[newDepth + 1] + moveNumberTerm[std::min(movesSearched, 255)] + gain < beta;
        }
        if (prune) continue;
      }
      // 7. Late-move reductions.
      child.staticEval = NOT_EVALUATED;
      Move childBest;
      bool done = false;
      value = 0;
      if (move != mainKillers[ply][0] && move != mainKillers[ply][1] && !tactical && !noReduce) {
        ++lateMoves;
        int r = 0;
        if (newDepth >= 6) {
          const bool losing = newDepth / 2 > 5 && StaticExchange(pos, move, 0) < 0;
          r = lmrTable[1][phase][std::min(lateMoves + (losing ? 7 : 0), 127)];
          if (eval < beta) r = static_cast<int>(0.75 * r + 0.5);
        }
        if (lmrEnabled && newDepth >= 6 && best > -31901 && movesSearched > 1 && r > 1 && !child.inCheck &&
            (newDepth > 9 || !MoveThreatens(child))) {
          int reduced = newDepth - 2 - r;
          if (reduced == 2 || reduced == 3) reduced = 0;
          value = -SearchZW(child, 1 - beta, reduced, ply + 1, childBest, 0, 0);
          if (stopFlag) return 0;
          done = value < beta;
        }
      }
      // 8. The full search.
      if (!done) {
        value = -SearchZW(child, 1 - beta, newDepth - 2, ply + 1, childBest, 0, 0);
        if (stopFlag) return 0;
      }
      if (quiet && child.staticEval != NOT_EVALUATED) {
        quiet->gain = -eval - child.staticEval;
        quiet->measured = true;
      }
    }
    ++reached;
    // 9. A better value; a cut-off ends the node.
    if (value > best) {
      best = value;
      if (value >= beta) {
        bestMove = move;
        const bool quietMove = !(pos.pieces[them][ALL] & Bit(to)) && MoveKindOf(move) < MOVE_EN_PASSANT;
        if (pos.inCheck) {
          if (quietMove) UpdateKillers(evasionKillers[ply], move);
        } else if (!tactical) {
          UpdateKillers(mainKillers[ply], move);
          cutQuiet = thisQuiet;
        }
        break;
      }
    }
  }
  if (stopFlag) return 0;
  // No move got a value: mate, stalemate, or everything pruned (then best stands).
  if (reached == 0 && !futilityRecorded && !razoring) best = pos.inCheck ? ply - MATE_VALUE : 0;
  if (cutQuiet >= 0) UpdateAfterQuietCut(s, quiets, quietCount, cutQuiet, depth);
  if (!excluded) {
    if (best < beta)
      StoreTransTable(tableKey, best, depth, BOUND_UPPER, 0, 0, ply);
    else
      StoreTransTable(tableKey, best, depth, BOUND_LOWER, bestMove, 1, ply);
  }
  return best;
}
