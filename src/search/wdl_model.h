// Win, draw and loss chances of a score (UCI_ShowWDL): a logistic model of the result on the
// score and the material left, fitted to Sarvik's own games.
#pragma once

#include "board/position.h"

// Per mille, from the side to move; the three sum to 1000.
struct Wdl {
  int win;
  int draw;
  int loss;
};

// The material the model reads: pawns 1, knights and bishops 3, rooks 5, queens 9, both sides.
int WdlMaterial(const Position& pos);

// The chances of a search score (centipawns, side to move) with `material` on the board. A mate
// or tablebase score is a sure win or loss.
Wdl WdlOfScore(int score, int material);
