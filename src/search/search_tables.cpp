// Building the search's margin and reduction tables.
#include "search/search_tables.h"

#include <algorithm>
#include <cmath>

#include "search/search_params.h"

// Depths 0 and 1 keep 0; BuildSearchStartTables replaces depths 2..13 with 50 × 1.2^(depth − 2),
// truncated: 50 at depth 2, 60 at depth 3.
std::array<int, 14> futilityMargin = {0, 0, 40, 60, 100, 120, 140, 160, 180, 200, 220, 240, 999, 999};
std::array<double, 20> threatMargin;
std::array<int, 256> moveNumberTerm;
std::array<std::array<std::array<std::int8_t, 128>, 25>, 2> lmrTable;

namespace {

// A finite double clamped into [low, high] and truncated.
int ClampToInt(double value, int low, int high) {
  if (!(value > low)) return low;  // also catches NaN
  if (value > high) return high;
  return static_cast<int>(value);
}

void BuildReductionTable(std::array<std::array<std::int8_t, 128>, 25>& table, double start, double low, double high) {
  for (int phase = 0; phase <= 24; ++phase) {
    // The logarithm's coefficient slides from low at phase 0 to high at phase 24, so phase 12 uses
    // (low + high) / 2.
    for (int k = 1; k < 128; ++k)
      table[phase][k] = static_cast<std::int8_t>(
          ClampToInt(start + (low + (high - low) * phase / 24.0) * std::log(static_cast<double>(k)), 0, 127));
    // ln(1) is 0, so column 1 holds the clamped start; column 0, where the logarithm is undefined,
    // copies it.
    table[phase][0] = table[phase][1];
  }
}

}  // namespace

void BuildSearchStartTables() {
  for (int depth = 2; depth < 14; ++depth) futilityMargin[depth] = static_cast<int>(50.0 * std::pow(1.2, depth - 2));
  for (int i = 0; i < 20; ++i)
    threatMargin[i] = static_cast<double>(
        ClampToInt(std::pow(i, 0.25) * searchParams.selectiveThreatMultiplier + 0.5, -100000000, 100000000));
  for (int n = 0; n < 256; ++n)
    moveNumberTerm[n] = -ClampToInt((std::sqrt(static_cast<double>(n)) - 3.0) * searchParams.moveNumberFutilityConstant,
                                    -100000000, 100000000);
}

void BuildReductionTables() {
  BuildReductionTable(lmrTable[0], searchParams.lmrPvStart, searchParams.lmrPvLow, searchParams.lmrPvHigh);
  BuildReductionTable(lmrTable[1], searchParams.lmrNonPvStart, searchParams.lmrNonPvLow, searchParams.lmrNonPvHigh);
}
