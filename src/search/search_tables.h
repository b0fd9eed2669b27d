// Tables the search nodes read: margins, move-number terms, reductions, piece values.
#pragma once

#include <array>
#include <cstdint>

// Futility margin by remaining depth in half-plies 0..13, centipawns.
extern std::array<int, 14> futilityMargin;
// Margin for a threat of size 0..19 (the negated square-threat value), centipawns.
extern std::array<double, 20> threatMargin;
// Futility term by the number of moves searched, centipawns.
extern std::array<int, 256> moveNumberTerm;
// Late-move reductions in half-plies, [0 = PV, 1 = non-PV][phase 0..24][late-move number].
extern std::array<std::array<std::array<std::int8_t, 128>, 25>, 2> lmrTable;

// The three tables rebuilt at every search start from the settings.
void BuildSearchStartTables();
// The reduction tables, from the six late-move-reduction settings.
void BuildReductionTables();

// Piece values of the quiescence search by phase, [phase 0..24][piece type 0..6], centipawns.
struct QuiesceValues {
  std::array<std::array<int, 7>, 25> value;
};
constexpr QuiesceValues MakeQuiesceValues() {
  constexpr int FIRST[7] = {0, 105, 390, 425, 620, 1180, 10000};
  constexpr int LAST[7] = {0, 80, 350, 375, 500, 980, 10000};
  QuiesceValues table{};
  for (int phase = 0; phase <= 24; ++phase)
    for (int type = 0; type < 7; ++type) {
      // floor(first + (last - first) * phase / 24 + 0.5), in exact integer arithmetic
      const int numerator = 24 * FIRST[type] + (LAST[type] - FIRST[type]) * phase + 12;
      table.value[phase][type] = numerator >= 0 ? numerator / 24 : -((-numerator + 23) / 24);
    }
  return table;
}
inline constexpr QuiesceValues QUIESCE_VALUES = MakeQuiesceValues();
static_assert(QUIESCE_VALUES.value[12][1] == 93 && QUIESCE_VALUES.value[12][4] == 560 &&
              QUIESCE_VALUES.value[24][5] == 980 && QUIESCE_VALUES.value[0][6] == 10000);

constexpr int QuiesceValue(int phase, int type) { return QUIESCE_VALUES.value[phase > 24 ? 24 : phase][type]; }
