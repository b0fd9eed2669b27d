// The main search nodes: the zero-window node and the principal-variation node.
#pragma once

#include "board/position.h"
#include "search/node_support.h"
#include "search/score.h"

// Whether the score of `pos` is at least beta, fail-soft, at `depth` half-plies. `excluded`
// is a move not to search (the table is then neither read nor written); `afterNull` marks
// the reply to a null move or a verification search. Returns 0 when stopped.
int SearchZW(Position& pos, int beta, int depth, int ply, Move& bestMove, Move excluded, int afterNull);

// Full-window search of a node on the principal variation; fills `pv` (0-terminated).
int SearchPV(Position& pos, int alpha, int beta, int depth, int ply, Move& bestMove, PvLine& pv);
