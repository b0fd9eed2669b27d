// One iteration over the root moves, with the progress lines of the protocol.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"
#include "search/node_support.h"

struct RootMove {
  Move move;
  int score;  // of the iteration that last searched it with a full window
};

// The root moves in search order; built at iteration 1, reordered after every iteration.
extern std::array<RootMove, MAX_MOVES> rootMoves;
extern int rootMoveCount;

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

// The best root move when it led the second by more than 150 after iteration 1, else 0.
extern Move easyMove;
// New best moves stored by the last RootSearch call.
extern int bestChanges;
// Clock reading at the start of the search, for the progress lines.
extern double searchStartTime;

// Searches the root moves of `allowed` at `depth` half-plies with the window; fills `pv`.
// Returns the best score, or 0 when stopped.
int RootSearch(Position& root, int alpha, int beta, int depth, PvLine& pv, const RootMoveSet& allowed);
