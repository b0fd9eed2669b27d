// Aspiration windows: one iteration's root search in a window around the last score, widened
// until the score lies inside it.
#pragma once

#include "board/position.h"
#include "search/node_support.h"
#include "search/root_search.h"

// Iterations from this one on (with one line) search in a window around the last score.
constexpr int ASPIRATION_ITERATION = 5;

struct Window {
  int alpha;
  int beta;
};

// The window around `last`, half as wide as the recent swing of the scores (`last`, `before`,
// `earlier`: the scores of the last three iterations) plus a base, within the full window.
Window AspirationWindow(int last, int before, int earlier);

// The root searched at `depth` half-plies with `window`, then with wider windows on the side
// it failed on until the score lies inside. Fills `pv`; returns the score (0 when stopped).
int SearchWithAspiration(Position& root, Window window, int depth, const RootMoveSet& allowed, PvLine& pv);
