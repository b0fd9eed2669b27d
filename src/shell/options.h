// Engine options: their values, and the one table that announces them to the GUI ("uci"),
// takes them from "setoption" and lets the tests walk every option.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "search/search_params.h"

// Option values that are not search settings; defaults at load. Written only by "setoption"
// (and the bench, which restores what it changes).
extern int hashMegabytes;                    // "Hash": size of the transposition table, megabytes
extern int ownBook;                          // "OwnBook", 0/1
extern std::array<char, 4096> bookFileName;  // "Book File", a path as given
extern int bestLine;                         // "Best Line", 0/1
extern int operatorOverheadSeconds;          // "Operator overhead seconds"
extern int moveOverheadMs;                   // "Move Overhead", milliseconds
extern int ponderOption;                     // "Ponder", 0/1; the GUI decides whether to ponder
extern int threadCount;                      // "Threads": search threads, the main one included
extern int chess960Option;                   // "UCI_Chess960", 0/1: how "position" reads castling
extern std::array<char, 4096> syzygyPath;    // "SyzygyPath": tablebase folders separated by ':', as given
extern int limitStrength;                    // "UCI_LimitStrength", 0/1: play at uciElo
extern int uciElo;                           // "UCI_Elo": the level played when limited
extern int strengthNodes;                    // "strength nodes": a level's node budget when above 0, for calibrating
extern int strengthSpread;  // "strength spread": its choice's spread (centipawns) when above 0, likewise
extern int strengthLines;   // "strength lines": its lines searched at once when above 0, likewise
extern int strengthLoss;    // "strength loss": its choice's loss limit (centipawns) when above 0, likewise

// Tuning parameters that "setoption" accepts but nothing reads: kept so that settings
// files written for them load without complaint.
extern int hardC;                           // "hardc"
extern int lmrHalfPlyRange;                 // "lmr half ply range"
extern int staticMixPercentage;             // "static mix percentage"
extern double staticMixFraction;            // the same / 100
extern std::array<int, 10> razorMargins;    // "razor"
extern std::array<int, 10> fpConstMargins;  // "fpconst"

// A "setoption" line: the name in lower case; the value as given (every word after "value",
// joined by single blanks) and in lower case.
struct OptionText {
  std::string name;
  std::string value;
  std::string lowered;
};

// How "uci" announces an option; HIDDEN options are taken by "setoption" but not announced.
enum class OptionType : std::uint8_t { CHECK, SPIN, STRING, BUTTON, HIDDEN };

// "uci" shows the current value unless the row names a fixed one.
constexpr int SHOW_CURRENT = -1;

// One row of the option table. `set` reads the value, stores it (clamped to min..max where
// there is a range), replies where the option does, and calls `changed`, which carries out
// what the new value triggers.
struct EngineOption {
  std::string_view name;  // as announced; "setoption" compares it in lower case
  OptionType type;
  void (*set)(const EngineOption& option, const OptionText& text);
  int* value = nullptr;  // an integer value (0/1 for checks), when the option has one
  int min = 0;
  int max = 0;
  double* real = nullptr;       // the value / 100, for the centi-valued tuning parameters
  const char* text = nullptr;   // the value of a string option
  void (*changed)() = nullptr;  // run after a new value is stored
  int announced = SHOW_CURRENT;
};

// Announced options first, in the order "uci" lists them; then the tuning parameters.
extern const std::array<EngineOption, 49> ENGINE_OPTIONS;

// The row whose name, in lower case, is `name` (already lower case); null when none.
const EngineOption* FindOption(std::string_view name);

// Writes the "option name ..." lines of the "uci" reply, in the table's order.
void PrintOptionList();

// Gives the transposition table `megabytes` (clamped to 0..MAX_TABLE_MEGABYTES). When the memory cannot be
// had it says so on standard error and tries half the size, down to 1 MB, then none.
// Returns the size obtained in megabytes, 0 for no table.
int AllocateHashTable(int megabytes);
