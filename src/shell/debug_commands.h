// Developer commands: "d" shows the position, "eval" its evaluation, "go perft N" counts the move tree.
#pragma once

#include "shell/tokenize.h"

// "d": board diagram, FEN, keys, side to move and check status of the current position.
void ShowPosition();

// "eval": the evaluation's terms for the current position, ending with the score.
void ShowEvaluation();

// "go perft N": leaves per legal root move, then the total.
void PerftCommand(const TokenList& tokens);
