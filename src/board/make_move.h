// Copy-make move execution with incremental keys, score and phase.
#pragma once

#include <cstdint>

#include "board/move.h"

struct Position;

// Makes `m` (bits 15-31 clear; 0 = the null move) from `from` into `to`. Legality is not
// tested; the caller sets to.inCheck (the null move stores 0). Returns 1, or 0 when no piece
// of the side to move stands on the origin square (then `to` is an unchanged copy).
int MakeMove(const Position& from, Position& to, Move m);

// Writes a diagram of the position to the log file (nothing without a log).
void PrintBoard(const Position& pos);
