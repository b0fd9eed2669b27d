// Engine options announced to the GUI, their current values, and the "uci" option list.
#pragma once

#include <array>

#include "search/search_params.h"

// Option values; defaults at load. Changed only by "setoption" (not yet accepted).
extern int hashMegabytes;  // "Hash": size of the transposition table
extern int ownBook;                // "OwnBook", 0/1
extern std::array<char, 4096> bookFileName;  // "Book File"
extern int bestLine;               // "Best Line", 0/1
extern int operatorOverheadSeconds;  // "Operator overhead seconds"

struct SpinOption {
  const char* name;
  int* target;
  int min;
  int max;
};

struct CheckOption {
  const char* name;
  int* target;
};

extern const std::array<SpinOption, 2> SPIN_OPTIONS;
extern const std::array<CheckOption, 1> CHECK_OPTIONS;

// Writes the "option name ..." lines of the "uci" reply, in their fixed order.
void PrintOptionList();
