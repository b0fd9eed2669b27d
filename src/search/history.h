// Ordering memory of the search nodes: killer pairs, history counters, gains.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"
#include "search/search_thread.h"

// The killers, history counters and gains are the running thread's (search_thread.h).

// 0..31999: the share of cut-offs among the searches of that piece type to that square.
int HistoryScore(int side, int pieceType, int to);

// On a beta cut-off by a quiet move (not a capture or promotion).
void UpdateKillers(std::array<Move, 2>& pair, Move move);

// A quiet move tried at a node: what the history and gain updates need.
struct QuietMove {
  int pieceType;
  int from;
  int to;
  int gain;       // measured change of static evaluation
  bool measured;  // whether the gain was measured
};

// After a cut-off by quiet move `cut` (an index into moves), over every quiet move tried
// there, in order: the cut move's count and the others' counts grow by plies squared; then
// every measured gain is remembered (a remembered gain fades by 1 per update).
void UpdateAfterQuietCut(int side, const QuietMove* moves, int count, int cut, int depth);

// Resets the history counters and gains (on a new game) and empties the killer pairs
// (every search), of the running thread or of the given one.
void ClearHistory(SearchThread& thread = *searchThread);
void ClearKillers(SearchThread& thread = *searchThread);
