// The quiescence search: captures, checks and evasions below the horizon.
#pragma once

#include "board/position.h"

// Fail-soft score of `pos` for the side to move; depth is 0 or negative (half-plies). Sets
// bestMove to the move that last raised alpha. Returns 0 when the search is stopped.
int Quiesce(Position& pos, int alpha, int beta, int depth, int ply, Move& bestMove);
