// Engine options announced to the GUI, their current values, and the "uci" option list.
#pragma once

#include <array>

#include "search/search_params.h"

// Option values; defaults at load. Written only by "setoption" (and the bench, which
// restores what it changes).
extern int hashMegabytes;                    // "Hash": size of the transposition table, megabytes
extern int ownBook;                          // "OwnBook", 0/1
extern std::array<char, 4096> bookFileName;  // "Book File", a path as given
extern int bestLine;                         // "Best Line", 0/1
extern int operatorOverheadSeconds;          // "Operator overhead seconds"
extern int moveOverheadMs;                   // "Move Overhead", milliseconds 0..MAX_MOVE_OVERHEAD_MS
constexpr int MAX_MOVE_OVERHEAD_MS = 5000;
extern int ponderOption;  // "Ponder", 0/1; the GUI decides whether to ponder

// Tuning parameters that "setoption" accepts but nothing reads: kept so that settings
// files written for them load without complaint.
extern int hardC;                           // "hardc"
extern int lmrHalfPlyRange;                 // "lmr half ply range"
extern int staticMixPercentage;             // "static mix percentage"
extern double staticMixFraction;            // the same / 100
extern std::array<int, 10> razorMargins;    // "razor"
extern std::array<int, 10> fpConstMargins;  // "fpconst"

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
