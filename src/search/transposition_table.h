// The transposition table: search results cached by position key, four entries per cache line.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "board/position.h"
#include "search/score.h"

// Bound codes; exact has both bits, so it passes the lower and the upper bound test.
constexpr int BOUND_UPPER = 1;
constexpr int BOUND_LOWER = 2;
constexpr int BOUND_EXACT = 3;

// What an entry holds about a position.
struct HashData {
  std::int16_t score;       // signed centipawns, mate scores counted from the storing node
  std::uint16_t move;       // bits 0-15 of a Move (no ordering score); 0 = none
  std::int16_t depth;       // signed remaining depth of the writer, half-plies, -2048..2047
  std::uint8_t flags;       // bits 0-3 bound code; bits 4-7 cut flag, a signed nibble
  std::uint8_t generation;  // the table's generation when last written
};

// The data word of an entry, HashData packed with the clear count it was written under:
//  bits    field
//   0-15   score
//  16-31   move
//  32-43   depth       12-bit two's complement
//  44-47   epoch       the table's epoch when written: an entry of another epoch is empty
//  48-55   flags
//  56-63   generation
constexpr int EPOCHS = 16;
constexpr int MIN_STORED_DEPTH = -2048;
constexpr int MAX_STORED_DEPTH = 2047;

// An entry: the data word and a check word, the position key XOR the data. Search threads
// share the table without locks, so a reader may find one half of an entry from one write and
// the other half from another (a torn entry). Such a pair fails the check unless its two data
// words are equal, so a probe trusts an entry only when check XOR data gives its key; the
// hash move is checked for pseudo-legality before use in any case. A data word of 0 (no
// bound), or of an epoch other than the table's, marks an empty entry. Each half is one atomic
// word, read and written relaxed.
struct HashEntry {
  std::atomic<std::uint64_t> check;
  std::atomic<std::uint64_t> data;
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
  // 0..EPOCHS-1, advanced by each clear: what earlier epochs wrote reads as empty, so that a
  // clear costs nothing until the epochs wrap around, when the memory is zeroed.
  std::uint32_t epoch;
  HashCluster* storage;     // clusterCount clusters, 2 MB aligned; null without a table
  bool firstSearch;         // set at program start, dropped by the first NewSearch with a table
  std::atomic<bool> clean;  // every entry is known to be empty: a clear has nothing to do
};

// Resized by ResizeTransTable (start-up and the Hash option), cleared by ClearTransTable
// (after a resize and whenever the evaluation tables are rebuilt) and advanced by NewSearch
// at each "go", all between searches; its entries are written by StoreTransTable during a
// search, by every search thread.
extern TransTable transTable;

constexpr int EntryBound(const HashData& entry) { return entry.flags & 15; }
// Sign-extended from the high nibble of flags.
constexpr int EntryCutFlag(const HashData& entry) { return static_cast<std::int8_t>(entry.flags) >> 4; }
constexpr Move EntryMove(const HashData& entry) { return entry.move; }

// The data and key an entry holds now (key 0 and zero data for an empty entry, of this epoch
// or an earlier one).
HashData EntryData(const HashEntry& entry);
std::uint64_t EntryKey(const HashEntry& entry);

// Clusters for a table of `megabytes`: 0.51 x the request, rounded up to a power of two,
// so power-of-two sizes are exact; 0 when megabytes <= 0.
std::uint64_t ClustersFor(int megabytes);

// Frees the table, then for megabytes > 0 maps ClustersFor(megabytes) clusters of memory the
// system hands out zeroed and makes every page of it present, on every processor at once, so
// that the first search runs at full speed. Returns false, leaving no table, when the
// allocation fails or would not fit the machine's physical memory; megabytes <= 0 leaves no
// table.
[[nodiscard]] bool ResizeTransTable(int megabytes);

// Empties every entry and sets the generation to 0: a new epoch, or once in EPOCHS clears the
// memory zeroed on every processor at once. Nothing without a table, and no work for a table
// nothing has been stored in since it was mapped or last cleared.
void ClearTransTable();

// At each "go": the first search after start-up clears the table; every search advances the
// generation (mod 256). Nothing without a table.
void NewSearch();

// Per mille of the entries written by this search (of this generation), counted over the
// first 1000 entries (or all of a smaller table); 0 without a table.
int HashFullPermille();

// What the table holds for the key, read from the first entry of its cluster whose check
// gives the key; none when there is no such entry (always none without a table).
std::optional<HashData> ProbeTransTable(std::uint64_t key);

// The cluster a key lives in; only meaningful with a table.
inline HashCluster& ClusterOf(std::uint64_t key) {
  const std::uint32_t index = static_cast<std::uint32_t>(key) & static_cast<std::uint32_t>(transTable.indexMask);
  return transTable.storage[index];
}

// Starts loading the key's cluster into the cache: called as soon as a move is made, so that
// the child's probe rarely waits for memory.
inline void PrefetchTransTable(std::uint64_t key) {
  if (transTable.storage != nullptr) __builtin_prefetch(&ClusterOf(key));
}

// Stores a search result; `score` is counted from the root and `ply` is the node's distance
// from it. Mate scores whose node-relative form lies beyond +-32500 are not stored.
// Nothing without a table.
void StoreTransTable(std::uint64_t key, int score, int depth, int bound, Move move, int cutFlag, int ply);

// Scores at or beyond this are counted from the storing node in the table: mates and
// tablebase results, whose distance a transposition at another ply must read right. Every
// evaluation lies below it.
constexpr int DISTANCE_SCORE = 30000;

// A stored score counted from the root again, for a node at `ply`.
constexpr int ScoreFromTable(int score, int ply) {
  if (score > DISTANCE_SCORE) return score - ply;
  if (score < -DISTANCE_SCORE) return score + ply;
  return score;
}
