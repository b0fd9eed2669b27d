// The transposition table: search results cached by position key, four entries per cache line.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"
#include "search/score.h"

// Bound codes; exact has both bits, so it passes the lower and the upper bound test.
constexpr int BOUND_UPPER = 1;
constexpr int BOUND_LOWER = 2;
constexpr int BOUND_EXACT = 3;

//  offset  size  field
//   0       4    keyLow      low half of the position key; an all-zero key marks an empty entry
//   4       4    keyHigh     high half
//   8       2    score       signed centipawns, mate scores counted from the storing node
//  10       2    move        bits 0-15 of a Move (no ordering score); 0 = none
//  12       2    depth       signed remaining depth of the writer, half-plies
//  14       1    flags       bits 0-3 bound code; bits 4-7 cut flag, a signed nibble
//  15       1    generation  the table's generation when last written
struct HashEntry {
  std::uint32_t keyLow;
  std::uint32_t keyHigh;
  std::int16_t score;
  std::uint16_t move;
  std::int16_t depth;
  std::uint8_t flags;
  std::uint8_t generation;
};
static_assert(sizeof(HashEntry) == 16);

// One cache line: a probe reads exactly one cluster.
struct alignas(64) HashCluster {
  std::array<HashEntry, 4> entries;
};
static_assert(sizeof(HashCluster) == 64);

struct TransTable {
  std::uint64_t clusterCount;  // a power of two, 0 without a table
  std::uint64_t indexMask;     // clusterCount - 1
  std::uint32_t generation;    // 0..255, the search counter that steers replacement
  HashCluster* storage;        // clusterCount clusters, 2 MB aligned; null without a table
  bool firstSearch;            // set at program start, dropped by the first NewSearch with a table
  bool clean;                  // every entry is known to be empty: a clear has nothing to do
};

// Resized by ResizeTransTable (start-up and the Hash option), cleared by ClearTransTable
// (after a resize and whenever the evaluation tables are rebuilt) and advanced by NewSearch
// at each "go", all between searches; its entries are written by StoreTransTable during a search.
extern TransTable transTable;

constexpr std::uint64_t EntryKey(const HashEntry& entry) { return std::uint64_t{entry.keyHigh} << 32 | entry.keyLow; }
constexpr int EntryBound(const HashEntry& entry) { return entry.flags & 15; }
// Sign-extended from the high nibble of flags.
constexpr int EntryCutFlag(const HashEntry& entry) { return static_cast<std::int8_t>(entry.flags) >> 4; }
constexpr Move EntryMove(const HashEntry& entry) { return entry.move; }

// Clusters for a table of `megabytes`: 0.51 x the request, rounded up to a power of two,
// so power-of-two sizes are exact; 0 when megabytes <= 0.
std::uint64_t ClustersFor(int megabytes);

// Frees the table, then for megabytes > 0 maps ClustersFor(megabytes) clusters of memory the
// system hands out zeroed, so a table of any size is ready at once. Returns false, leaving no
// table, when the allocation fails or would not fit the machine's physical memory;
// megabytes <= 0 leaves no table.
[[nodiscard]] bool ResizeTransTable(int megabytes);

// Empties every entry and sets the generation to 0; nothing without a table, and no work for
// a table nothing has been stored in since it was mapped or last cleared.
void ClearTransTable();

// At each "go": the first search after start-up clears the table; every search advances the
// generation (mod 256). Nothing without a table.
void NewSearch();

// The entry holding the full key in the key's cluster, or null (always null without a table).
const HashEntry* ProbeTransTable(std::uint64_t key);

// Stores a search result; `score` is counted from the root and `ply` is the node's distance
// from it. Mate scores whose node-relative form lies beyond +-32500 are not stored.
// Nothing without a table.
void StoreTransTable(std::uint64_t key, int score, int depth, int bound, Move move, int cutFlag, int ply);

// A stored score counted from the root again, for a node at `ply`.
constexpr int ScoreFromTable(int score, int ply) {
  if (score >= MATE_THRESHOLD) return score - ply;
  if (score <= -MATE_THRESHOLD) return score + ply;
  return score;
}
