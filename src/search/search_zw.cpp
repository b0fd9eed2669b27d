// SearchZW: the selective zero-window node.
#include <algorithm>
#include <cassert>
#include <cstdlib>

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

// A side far ahead (the evaluation above WINNING_EVAL) against no queen and no pawn about to
// promote searches one ply less, from this depth on.
constexpr int WINNING_EVAL = 400;
constexpr int WINNING_SIDE_MIN_DEPTH = 4;
// A node whose estimate lies this far below beta, and whose table entry never cut off, is not
// worth pruning before its moves: it will fail low anyway.
constexpr int PRUNING_SLACK = 10;
// Static null move: below NULL_MOVE_DEPTH, the estimate must clear beta by a base margin
// plus an increment per half-ply plus the threat against us. Far above beta (five increments
// and a certain threat) no threat needs to be looked for.
constexpr int STATIC_NULL_BASE = 10;
constexpr int STATIC_NULL_SURE_STEPS = 5;
constexpr int STATIC_NULL_SURE_THREAT = 17;
// Null move from this depth on, reduced by a base, one more ply per NULL_REDUCTION_STEP of
// depth beyond it and one more when the estimate is far above beta; fail-highs from
// VERIFY_DEPTH on are verified by a search this much shallower.
constexpr int NULL_MOVE_DEPTH = 6;
constexpr int NULL_REDUCTION_PLIES = 3;
constexpr int NULL_REDUCTION_STEP = 8;
constexpr int NULL_EXTRA_REDUCTION_MARGIN = 110;
constexpr int VERIFY_DEPTH = 12;
constexpr int VERIFY_REDUCTION = 10;
// Multi-cut, at the largest depths: MULTI_CUT_CUTS of the first MULTI_CUT_TRIES moves
// failing high at a reduced depth end the node.
constexpr int MULTI_CUT_DEPTH = 101;
constexpr int MULTI_CUT_CUTS = 3;
constexpr int MULTI_CUT_TRIES = 14;
constexpr int MULTI_CUT_REDUCTION = 10;
// Razoring and futility below this depth; razoring once the evaluation plus this margin and
// the depth's futility margin stays below beta.
constexpr int FUTILITY_DEPTH = 12;
constexpr int RAZOR_MARGIN = 50;
// Legal replies to a check are counted from this depth on (a single reply is extended).
constexpr int COUNT_EVASIONS_DEPTH = 18;
// Pawns that can never be attacked on their way forward are not reduced from this depth on.
constexpr int SAFE_PAWN_DEPTH = 9;
// Move-count pruning three to five plies deep starts after this many moves, unless the
// evaluation plus a margin growing with the depth and the move's gain reaches beta.
constexpr int MOVE_COUNT_START = 7;
constexpr int MOVE_COUNT_MARGIN_PER_HALF_PLY = 4;
constexpr int MOVE_COUNT_MARGIN_BASE = 16;
// Below beta a late move is reduced by this share of the table's reduction, rounded.
constexpr double BELOW_BETA_REDUCTION_SHARE = 0.75;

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

// Multi-cut: a few of the first moves failing high at a reduced depth end the node.
bool MultiCut(Position& pos, int beta, int depth, int ply, Move hashMove, Move excluded) {
  SearchThread& thread = *searchThread;
  MovePicker picker;
  InitPicker(picker, pos, PICK_MAIN, hashMove, thread.mainKillers[ply][0], thread.mainKillers[ply][1]);
  Position child;
  int tried = 0;
  int cuts = 0;
  for (Move move; cuts < MULTI_CUT_CUTS && tried < MULTI_CUT_TRIES && (move = NextMove(picker)) != 0;) {
    if (move == excluded || SkippedUnderPromotion(pos, move)) continue;
    if (!MakeLegalMove(pos, child, move)) continue;
    ++tried;
    Move childBest;
    const int value = -SearchZW(child, 1 - beta, depth - MULTI_CUT_REDUCTION, ply + 1, childBest, 0, 0);
    if (stopFlag) return false;
    if (value >= beta) ++cuts;
  }
  return cuts >= MULTI_CUT_CUTS;
}

}  // namespace

int SearchZW(Position& pos, int beta, int depth, int ply, Move& bestMove, Move excluded, int afterNull) {
  SearchThread& thread = *searchThread;
  assert(ply >= 0 && ply <= MAX_SEARCH_PLY);
  // 1. Stop flag and input poll; the ply reached, for the progress lines.
  if (PollStops()) return 0;
  NoteSelDepth(thread, ply);
  bestMove = 0;
  // 2. The fifty-move rule: a draw, scored as a repetition is, unless mated here.
  if (IsFiftyMoveDraw(pos)) return RepetitionScore(ply);
  // 3. Below one ply the quiescence search answers.
  if (depth < ONE_PLY) return Quiesce(pos, beta - 1, beta, 0, ply, bestMove);
  // 4. The per-ply tables end here.
  if (ply >= MAX_SEARCH_PLY) return Evaluate(pos);
  const int s = SideToMove(pos);
  const int them = s ^ 1;
  // Near the rule the static evaluation cannot see the draw coming: nothing is pruned on it.
  const bool nearRule = NearFiftyMoveRule(pos);
  const std::uint64_t tableKey = TableKey(pos);
  // 5. Table: a cut-off, or the hash move, bound and cut flag for the estimate below.
  Move hashMove = 0;
  int cutFlag = 0;
  int tableBound = 0;
  int tableScore = 0;
  if (!excluded) {
    if (const std::optional<HashData> entry = ProbeTransTable(tableKey)) {
      tableScore = ScoreFromTable(entry->score, ply);
      tableBound = EntryBound(*entry);
      if (entry->depth >= depth &&
          (((tableBound & BOUND_LOWER) && tableScore >= beta) || ((tableBound & BOUND_UPPER) && tableScore < beta)))
        return tableScore;
      hashMove = EntryMove(*entry);
      cutFlag = EntryCutFlag(*entry);
    }
  }
  // 6. The tablebases, right after a capture or pawn move into few pieces: a result that
  //    decides the window ends the node, and the table keeps it for any depth.
  if (!excluded && ShouldProbeTablebase(pos, depth))
    if (const std::optional<TablebaseValue> tb = ProbeTablebase(pos, ply);
        tb && (tb->bound == BOUND_EXACT || (tb->bound == BOUND_LOWER ? tb->score >= beta : tb->score < beta))) {
      StoreTransTable(tableKey, tb->score, std::min(depth + TB_STORE_EXTRA_DEPTH, MAX_STORED_DEPTH), tb->bound, 0, 0,
                      ply);
      return tb->score;
    }
  // 7. Static evaluation.
  const int eval = Evaluate(pos);
  pos.staticEval = eval;
  // 8. A side far ahead against no queen and no pawn about to promote needs less depth.
  if (depth >= WINNING_SIDE_MIN_DEPTH && !pos.inCheck && eval > WINNING_EVAL && !pos.pieces[them][QUEEN] &&
      !(pos.pieces[them][PAWN] & PromoRank[them]))
    depth -= ONE_PLY;
  // 9. The estimate refined by the table's bound.
  int refined = eval;
  if (tableBound == BOUND_EXACT)
    refined = tableScore;
  else if (tableBound == BOUND_LOWER)
    refined = std::max(eval, tableScore);
  else if (tableBound == BOUND_UPPER)
    refined = std::min(eval, tableScore);

  // 10-12. Pruning before the moves.
  if (!afterNull && !pos.inCheck && std::abs(beta) <= MATE_THRESHOLD &&
      !(refined < beta - PRUNING_SLACK && cutFlag == 0)) {
    // 10. Static null move: far enough above beta, allowing for what the opponent threatens.
    if (depth < NULL_MOVE_DEPTH && !nearRule) {
      const SearchParams& p = searchParams;
      if (refined > beta + p.selectivityBaseMargin + STATIC_NULL_SURE_STEPS * p.selectiveIncrement +
                        threatMargin[STATIC_NULL_SURE_THREAT])
        return beta;
      const int threat = (pos.pieces[them][PAWN] & PromoRank[them]) ? 0 : WorstThreat(pos);
      const int threatIndex = std::min(-threat, static_cast<int>(threatMargin.size()) - 1);
      const double margin =
          refined - STATIC_NULL_BASE - (depth - ONE_PLY) * p.selectiveIncrement - threatMargin[threatIndex];
      if (static_cast<int>(margin) >= beta) return beta;
    }
    // 11. Null move, verified at larger depths.
    bool nullFailed = false;
    if (depth >= NULL_MOVE_DEPTH && (depth < MULTI_CUT_DEPTH || !searchParams.mcExclusive) &&
        HasPiecesBesidesPawns(pos, s) && refined >= beta) {
      const int reduction = NULL_REDUCTION_PLIES + (depth - NULL_REDUCTION_STEP) / NULL_REDUCTION_STEP +
                            (refined > beta + NULL_EXTRA_REDUCTION_MARGIN ? 1 : 0);
      Position child;
      MakeNullMove(pos, child);
      Move childBest;
      const int value = -SearchZW(child, 1 - beta, depth - ONE_PLY - ONE_PLY * reduction, ply + 1, childBest, 0, 1);
      if (stopFlag) return 0;
      if (std::abs(value) <= MATE_THRESHOLD && value >= beta) {
        if (depth < VERIFY_DEPTH) return beta;
        Move verifyBest;
        const int verified = SearchZW(pos, beta, depth - VERIFY_REDUCTION, ply, verifyBest, 0, 1);
        if (stopFlag) return 0;
        if (verified >= beta) return beta;
      }
      nullFailed = true;
    }
    // 12. Multi-cut at the largest depths.
    if (depth >= MULTI_CUT_DEPTH && (nullFailed || searchParams.mcExclusive)) {
      if (MultiCut(pos, beta, depth, ply, hashMove, excluded)) return beta;
      if (stopFlag) return 0;
    }
  }

  // 13. Razoring (only captures and checks for a side far below beta), or the picker.
  MovePicker picker;
  int best = -INFINITE_SCORE;
  bool razoring = false;
  if (pos.inCheck) {
    InitPicker(picker, pos, PICK_EVASIONS, hashMove, thread.mainKillers[ply][0], thread.mainKillers[ply][1]);
  } else if (depth < FUTILITY_DEPTH && !nearRule && eval + RAZOR_MARGIN + futilityMargin[depth] < beta) {
    razoring = true;
    best = eval;
    InitPicker(picker, pos, PICK_QUIESCE_ZERO, hashMove, 0, 0);
  } else {
    InitPicker(picker, pos, PICK_MAIN, hashMove, thread.mainKillers[ply][0], thread.mainKillers[ply][1]);
  }
  const int evasions = depth >= COUNT_EVASIONS_DEPTH && pos.inCheck ? CountEvasions(pos) : UNCOUNTED_EVASIONS;
  const int phase = ClampedPhase(pos.phase);

  QuietMove quiets[MAX_MOVES];
  int quietCount = 0;
  int cutQuiet = -1;
  int movesSearched = 0;
  int reached = 0;  // moves that got a value (searched or repeated)
  int lateMoves = 0;
  bool futilityRecorded = false;
  Position child;
  for (Move move; (move = NextMove(picker)) != 0;) {
    // 14. Moves not searched here.
    if (move == excluded || SkippedUnderPromotion(pos, move)) continue;
    // 15. Make it.
    if (!MakeLegalMove(pos, child, move)) continue;
    ++movesSearched;
    int value;
    int thisQuiet = -1;
    const bool tactical = pos.inCheck || IsTactical(pos, move);
    const int from = MoveFrom(move);
    const int to = MoveTo(move);
    if (IsRepetition(child)) {
      // 16. A repetition takes the draw score without a search.
      value = RepetitionScore(ply);
    } else {
      // 17. Quiet moves are remembered for the history and gain updates.
      const int pieceType = PieceTypeOn(pos, s, from);
      QuietMove* quiet = nullptr;
      if (!tactical) {
        assert(quietCount < MAX_MOVES);
        thisQuiet = quietCount;
        quiet = &quiets[quietCount++];
        *quiet = {pieceType, from, to, 0, false};
      }
      // 18. Extensions: a single reply to check, a check, a capture that may turn the score.
      int extension = 0;
      bool noReduce = false;
      if (searchParams.useExtensions) {
        if (pos.inCheck && evasions == 1) ++extension;
        if (child.inCheck) ++extension;
        if (depth >= SAFE_PAWN_DEPTH && IsSafePawnAdvance(pos, move)) noReduce = true;
        const int kind = MoveKindOf(move);
        if (extension == 0 && !pos.inCheck && kind <= MOVE_DOUBLE_STEP && (pos.pieces[them][ALL] & Bit(to))) {
          const int window = QuiesceValue(phase, PieceTypeOn(pos, them, to));
          if (eval < beta && beta < eval + window && !LosesExchange(pos, move)) {
            ++extension;
            noReduce = true;
          }
        }
        extension = std::min(extension, MAX_EXTENSION);
      }
      const int newDepth = depth + extension;
      const int gain = thread.gainTable[s][pieceType][from][to];
      // 19. Futility and move-count pruning of quiet moves near the leaves.
      if (newDepth < FUTILITY_DEPTH && !nearRule && move != hashMove && !tactical && !child.inCheck &&
          best > MATED_SCORE_LIMIT && !noReduce) {
        const int plies = newDepth / ONE_PLY;
        const int gainInPawns = gain / CENTIPAWNS_PER_PAWN;
        bool prune = false;
        if (plies == 1) {
          prune = movesSearched > 1 &&
                  (movesSearched >= searchParams.hardMovesOne || gainInPawns < searchParams.hardPruneScoreThreshold);
        } else if (plies == 2) {
          prune = !MoveThreatens(child) &&
                  (movesSearched >= searchParams.hardMovesTwo || gainInPawns < searchParams.hardPruneScoreThreshold);
        } else if (movesSearched >= MOVE_COUNT_START) {
          prune = !MoveThreatens(child) &&
                  eval + MOVE_COUNT_MARGIN_PER_HALF_PLY * newDepth - MOVE_COUNT_MARGIN_BASE + gainInPawns < beta;
        }
        if (!prune) {
          futilityRecorded = true;
          const int moveNumber = std::min(movesSearched, static_cast<int>(moveNumberTerm.size()) - 1);
          prune = eval + futilityMargin[newDepth + 1] + moveNumberTerm[moveNumber] + gain < beta;
        }
        if (prune) continue;
      }
      // 20. Late-move reductions: a quiet move late in the list first gets a shallower search.
      child.staticEval = NOT_EVALUATED;
      Move childBest;
      bool done = false;
      value = 0;
      if (move != thread.mainKillers[ply][0] && move != thread.mainKillers[ply][1] && !tactical && !noReduce) {
        ++lateMoves;
        int r = 0;
        if (newDepth >= LMR_MIN_DEPTH) {
          r = lmrTable[1][phase][ReductionColumn(pos, move, newDepth, lateMoves)];
          if (eval < beta) r = RoundHalfUp(BELOW_BETA_REDUCTION_SHARE * r);
        }
        if (searchParams.lmrEnabled && newDepth >= LMR_MIN_DEPTH && best >= MATED_SCORE_LIMIT && movesSearched > 1 &&
            r > 1 && !child.inCheck && (newDepth >= THREAT_REDUCTION_DEPTH || !MoveThreatens(child))) {
          value = -SearchZW(child, 1 - beta, ReducedDepth(newDepth, r), ply + 1, childBest, 0, 0);
          if (stopFlag) return 0;
          done = value < beta;
        }
      }
      // 21. The full search.
      if (!done) {
        value = -SearchZW(child, 1 - beta, newDepth - ONE_PLY, ply + 1, childBest, 0, 0);
        if (stopFlag) return 0;
      }
      if (quiet && child.staticEval != NOT_EVALUATED) {
        quiet->gain = -eval - child.staticEval;
        quiet->measured = true;
      }
    }
    ++reached;
    // 22. A better value; a cut-off ends the node.
    if (value > best) {
      best = value;
      if (value >= beta) {
        bestMove = move;
        const bool quietMove = !(pos.pieces[them][ALL] & Bit(to)) && MoveKindOf(move) < MOVE_EN_PASSANT;
        if (pos.inCheck) {
          if (quietMove) UpdateKillers(thread.evasionKillers[ply], move);
        } else if (!tactical) {
          UpdateKillers(thread.mainKillers[ply], move);
          cutQuiet = thisQuiet;
        }
        break;
      }
    }
  }
  if (stopFlag) return 0;
  // 23. No move got a value: mate, stalemate, or everything pruned (then best stands).
  if (reached == 0 && !futilityRecorded && !razoring) best = pos.inCheck ? ply - MATE_VALUE : 0;
  // 24. The history learns from a quiet cut-off.
  if (cutQuiet >= 0) UpdateAfterQuietCut(s, quiets, quietCount, cutQuiet, depth);
  // 25. The table keeps the result (not that of a search with a move left out).
  if (!excluded) {
    if (best < beta)
      StoreTransTable(tableKey, best, depth, BOUND_UPPER, 0, 0, ply);
    else
      StoreTransTable(tableKey, best, depth, BOUND_LOWER, bestMove, 1, ply);
  }
  return best;
}
