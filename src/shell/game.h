// The game line set by "position": one Position record per move played.
#pragma once

#include <array>

#include "board/position.h"
#include "shell/tokenize.h"

// Room for 4096 moves after the position given.
constexpr int GAME_STACK_CAPACITY = 4096 + 1;

// Record 0 holds the position of the last "position" command, record gamePly the current
// one. Written only by "position" (and at the first input call); read by the search.
extern std::array<Position, GAME_STACK_CAPACITY> GameStack;
extern int gamePly;

// Sets record 0 to the start position.
void ResetGameLine();

// "position startpos|fen <fields> [moves m1 m2 ...]". A bad FEN keeps the previous line;
// the moves are applied up to the first one that is not legal.
void PositionCommand(const TokenList& tokens);
