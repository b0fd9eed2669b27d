// The material-signature (ending) table: scale, bonus or own evaluator for chosen material balances.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "board/position.h"
#include "eval/ending_evaluators.h"

// Result in centipawns from White's view.
using SpecialEvaluator = int (*)(const Position&);

//  offset  size  field
//   0       4    keyLow    low 32 bits of the material key (1 when empty)
//   4       4    keyHigh   high 32 bits (0 when empty)
//   8       4    used      -1 empty, 1 used
//  12       4    (not used)
//  16       8    scale     factor on the blended score (1.0 when empty)
//  24       4    bonus     White's view, in the blended 1/24-millipawn unit (0 when empty)
//  28       4/8  evaluator own evaluator, or null (8 bytes on a 64-bit build, so 40 in all)
struct EndingEntry {
  std::uint32_t keyLow;
  std::uint32_t keyHigh;
  std::int32_t used;
  std::int32_t unused;
  double scale;
  std::int32_t bonus;
  SpecialEvaluator evaluator;
};

// One built-in row. The signature lists the pieces other than kings, White's as P N B R Q and
// Black's as p n b r q; other characters add nothing. A signature starting with '-' ends a list.
struct EndingSpec {
  std::string_view signature;
  double scale;
  int bonus;  // White's view, 1/24 millipawn
  SpecialEvaluator evaluator;
};

// Each row also serves its colour swap, with the bonus negated, so that it counts against
// the same (stronger) side.
// One signature a row.
// clang-format off
inline constexpr std::array<EndingSpec, 28> ENDING_SPECS = {{
    {"", 0.0, 0, nullptr},
    {"B", 0.0, 0, nullptr},
    {"BBb", 0.2, -3000, nullptr},
    {"BBn", 0.5, -3000, nullptr},
    {"BN", 1.0, 0, EvaluateKbnk},
    {"BNb", 0.15, -3000, nullptr},
    {"BNn", 0.2, -3000, nullptr},
    {"Bb", 0.01, 0, nullptr},
    {"Bn", 0.01, 0, nullptr},
    {"Bp", 0.2, -3200, nullptr},
    {"N", 0.0, 0, nullptr},
    {"NN", 0.2, -7000, nullptr},
    {"NNb", 0.05, -3000, nullptr},
    {"NNn", 0.05, -3000, nullptr},
    {"Nn", 0.01, 0, nullptr},
    {"Np", 0.3, -3200, nullptr},
    {"P", 1.0, 0, EvaluateKpk},
    {"Q", 0.7, 0, nullptr},
    {"Qb", 0.8, 0, nullptr},
    {"Qn", 0.7, 0, nullptr},
    {"Qq", 0.05, 0, nullptr},
    {"Qr", 0.5, -1000, nullptr},
    {"R", 0.8, 0, nullptr},
    {"RNr", 0.2, -2000, nullptr},
    {"Rb", 0.3, -1500, nullptr},
    {"Rn", 0.2, -1500, nullptr},
    {"Rr", 0.05, 0, nullptr},
    {"-", 0.0, 0, nullptr},
}};
// clang-format on

// Material key of a signature: the wrapping sum of MaterialWeight over its letters, with
// the colours exchanged when `swapColours` is set.
constexpr std::uint64_t SignatureKey(std::string_view signature, bool swapColours) {
  constexpr std::string_view LETTERS = "PNBRQpnbrq";  // White's kinds 1..5, then Black's
  std::uint64_t key = 0;
  for (const char c : signature) {
    const std::size_t at = LETTERS.find(c);
    if (at == std::string_view::npos) continue;
    const int side = (at < 5 ? WHITE : BLACK) ^ (swapColours ? 1 : 0);
    key += MaterialWeight[side][at % 5 + 1];
  }
  return key;
}
static_assert(SignatureKey("", false) == 0 && SignatureKey("Bb", false) == SignatureKey("bB", true));

constexpr int ENDING_TABLE_SIZE = 4096;

// Written only by BuildEndingTable at start-up, read-only afterwards.
extern std::array<EndingEntry, ENDING_TABLE_SIZE> EndingTable;

// Fills EndingTable from the rows up to the first '-' signature (the built-in list by
// default). A slot claimed twice writes "Hash conflict in ending tables" to standard error
// and ends the process with status 1.
void BuildEndingTable(std::span<const EndingSpec> rows = ENDING_SPECS);

// The entry of a material key, or null when the table has none for it. Both key halves must
// match; the used flag guards the empty state's key, 1, which no row is stored under.
inline const EndingEntry* ProbeEndingTable(std::uint64_t materialKey) {
  const auto low = static_cast<std::uint32_t>(materialKey);
  const EndingEntry& entry = EndingTable[low & (ENDING_TABLE_SIZE - 1)];
  if (entry.used == 1 && entry.keyLow == low && entry.keyHigh == static_cast<std::uint32_t>(materialKey >> 32))
    return &entry;
  return nullptr;
}
