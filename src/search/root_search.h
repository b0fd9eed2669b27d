// One iteration over the root moves, with the progress lines of the protocol.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"
#include "search/node_support.h"

// The moves a search may consider (a "searchmoves" list, or all legal moves), and the ones
// still open in this iteration's MultiPV loop.
struct RootMoveSet {
  std::array<Move, MAX_MOVES> moves;
  int count;
};
bool Contains(const RootMoveSet& set, Move move);
// Every legal move of the position.
RootMoveSet AllLegalMoves(const Position& pos);
// Removes `move`; returns the number of moves left.
int RemoveMove(RootMoveSet& set, Move move);

// Clock reading at the start of the search, for the progress lines.
extern double searchStartTime;

// Searches the root moves of `allowed` at `depth` half-plies with the window; fills `pv`.
// Returns the best score, or 0 when stopped. Keeps the running thread's root moves (built at
// iteration 1, when its node count starts again from 0), easy move and best-move changes; only
// the main thread prints progress lines.
int RootSearch(Position& root, int alpha, int beta, int depth, PvLine& pv, const RootMoveSet& allowed);
