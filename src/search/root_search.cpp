// RootSearch: one iteration of iterative deepening over the root move list.
#include "search/root_search.h"

#include <algorithm>
#include <cassert>
#include <cinttypes>
#include <cstdio>

#include "search/info_output.h"
#include "search/search_nodes.h"
#include "search/search_params.h"
#include "search/static_exchange.h"
#include "search/transposition_table.h"
#include "shell/search_control.h"

double searchStartTime;

namespace {

// After the first iteration the best move is an easy one when the second best scores more
// than this below it (centipawns).
constexpr int EASY_MOVE_MARGIN = 150;
// "info currmove" lines from this iteration on, once the search has run this long (seconds);
// a line per new best move from PV_LINE_ITERATION on. Earlier iterations pass too fast to show.
constexpr int CURRMOVE_ITERATION = 6;
constexpr double CURRMOVE_SECONDS = 0.25;
constexpr int PV_LINE_ITERATION = 5;

void BuildRootMoves(SearchThread& thread, Position& root) {
  Move list[MAX_MOVES];
  thread.rootMoveCount = GenerateLegal(root, list);
  for (int i = 0; i < thread.rootMoveCount; ++i) thread.rootMoves[i] = {list[i], 0};
}

}  // namespace

bool Contains(const RootMoveSet& set, Move move) {
  return std::find(set.moves.begin(), set.moves.begin() + set.count, move) != set.moves.begin() + set.count;
}

RootMoveSet AllLegalMoves(const Position& pos) {
  RootMoveSet set{};
  set.count = GenerateLegal(pos, set.moves.data());
  return set;
}

int RemoveMove(RootMoveSet& set, Move move) {
  const auto end = std::remove(set.moves.begin(), set.moves.begin() + set.count, move);
  set.count = static_cast<int>(end - set.moves.begin());
  return set.count;
}

int RootSearch(Position& root, int alpha, int beta, int depth, PvLine& pv, const RootMoveSet& allowed) {
  SearchThread& thread = *searchThread;
  auto& rootMoves = thread.rootMoves;
  const bool printing = !quietSearch && !thread.isHelper;
  assert(alpha < beta);  // a window with room for a score
  pv[0] = 0;
  const int iteration = depth / ONE_PLY;
  // 1. Current-move lines only in long searches.
  const bool printCurrentMove =
      printing && iteration >= CURRMOVE_ITERATION && Clock() - searchStartTime > CURRMOVE_SECONDS;
  // 2. Poll.
  if (PollStops()) return 0;
  // 3. The first iteration builds the list.
  if (iteration == 1) {
    BuildRootMoves(thread, root);
    thread.nodes.store(0, std::memory_order_relaxed);
  }
  thread.bestChanges = 0;
  int best = -INFINITE_SCORE;
  int bestIndex = -1;
  int searched = 0;
  Position child;
  PvLine childPv;
  for (int i = 0; i < thread.rootMoveCount; ++i) {
    const Move move = rootMoves[i].move;
    // 4.1. Only the allowed moves.
    if (!Contains(allowed, move)) continue;
    // 4.2. Make it.
    if (!MakeLegalMove(root, child, move)) continue;
    ++searched;
    if (printCurrentMove && searchParams.multiPv == 1 && printing) {
      char text[MOVE_TEXT_SIZE];
      MoveToText(move, text);
      std::printf("info currmove %s currmovenumber %d\n", text, searched);
      std::fflush(stdout);
    }
    childPv[0] = 0;
    int score;
    if (IsRepetition(child)) {
      // 4.3. A repetition takes the draw score.
      score = RepetitionScore(0);
    } else {
      // 4.4-4.5. Extensions.
      int bits = 0;
      if (searchParams.useExtensions) {
        const bool capture = root.pieces[SideToMove(root) ^ 1][ALL] & Bit(MoveTo(move));
        if (child.inCheck) bits += ONE_PLY;
        if (IsSafePawnAdvance(root, move))
          bits += ONE_PLY;
        else if (capture && MoveKindOf(move) <= MOVE_DOUBLE_STEP && !root.inCheck && !LosesExchange(root, move))
          bits += 1;
      }
      const int childDepth = depth + bits - ONE_PLY;
      Move childBest;
      if (iteration == 1) {
        // 4.6. Every move gets its own full-window score.
        score = -SearchPV(child, -INFINITE_SCORE, INFINITE_SCORE, childDepth, 1, childBest, childPv);
      } else if (searched == 1) {
        // 4.7. Later iterations: the first move with the window, the others with a zero
        // window first and the window again when they beat alpha.
        score = -SearchPV(child, -beta, -alpha, childDepth, 1, childBest, childPv);
      } else {
        score = -SearchZW(child, -alpha, childDepth, 1, childBest, 0, 0);
        childPv[0] = 0;
        if (!stopFlag && score > alpha) score = -SearchPV(child, -beta, -alpha, childDepth, 1, childBest, childPv);
      }
    }
    if (stopFlag) return 0;
    if (iteration == 1) rootMoves[i].score = score;
    // 4.8. A new best move.
    if (score > best) {
      best = score;
      bestIndex = i;
      ++thread.bestChanges;
      CopyPv(pv, move, childPv);
      if (searchParams.multiPv < 2 && iteration >= PV_LINE_ITERATION && printing)
        PrintPvInfo(root, iteration, SecondsSince(searchStartTime), TotalNodes(), score, pv);
    }
    // 4.9. The window closes.
    alpha = std::max(alpha, score);
    if (score >= beta) break;
  }
  // 5. Order for the next iteration.
  if (iteration == 1) {
    const int count = thread.rootMoveCount;
    std::stable_sort(rootMoves.begin(), rootMoves.begin() + count,
                     [](const RootMove& a, const RootMove& b) { return a.score > b.score; });
    thread.easyMove = 0;
    if (count == 1 || (count > 1 && rootMoves[1].score < rootMoves[0].score - EASY_MOVE_MARGIN))
      thread.easyMove = rootMoves[0].move;
  } else if (bestIndex > 0) {
    std::rotate(rootMoves.begin(), rootMoves.begin() + bestIndex, rootMoves.begin() + bestIndex + 1);
  }
  // 6. Nothing to search.
  if (searched == 0) return root.inCheck ? -MATE_VALUE : 0;
  return best;
}
