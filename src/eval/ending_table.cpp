// Building the material-signature table from its rows.
#include "eval/ending_table.h"

#include <cstdio>
#include <cstdlib>

std::array<EndingEntry, ENDING_TABLE_SIZE> EndingTable;

namespace {

constexpr EndingEntry EMPTY_ENDING = {1, 0, -1, 0, 1.0, 0, nullptr};

constexpr std::size_t SlotOf(std::uint64_t key) { return static_cast<std::uint32_t>(key) & (ENDING_TABLE_SIZE - 1); }

// Two built-in signatures in one slot would make one of them unreachable: the table is
// inconsistent and the engine must not run with it.
void StoreEnding(std::uint64_t key, const EndingSpec& row, int bonus) {
  EndingEntry& entry = EndingTable[SlotOf(key)];
  if (entry.used == 1) {
    std::fputs("Hash conflict in ending tables\n", stderr);
    std::exit(1);
  }
  entry = {
      static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32), 1, 0, row.scale, bonus, row.evaluator};
}

}  // namespace

void BuildEndingTable(std::span<const EndingSpec> rows) {
  EndingTable.fill(EMPTY_ENDING);
  for (const EndingSpec& row : rows) {
    if (row.signature.starts_with('-')) break;
    const std::uint64_t key = SignatureKey(row.signature, false);
    const std::uint64_t swapped = SignatureKey(row.signature, true);
    StoreEnding(key, row, row.bonus);
    // A swap landing in the row's own slot is the row itself: a symmetric signature.
    if (SlotOf(swapped) != SlotOf(key)) StoreEnding(swapped, row, -row.bonus);
  }
}
