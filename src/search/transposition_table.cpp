// Transposition table sizing, clearing, generations, probe and the replacement scheme.
#include "search/transposition_table.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "platform/memory.h"

namespace {

HashCluster& ClusterOf(std::uint64_t key) {
  const std::uint32_t index = static_cast<std::uint32_t>(key) & static_cast<std::uint32_t>(transTable.indexMask);
  return transTable.storage[index];
}

bool KeyMatches(const HashEntry& entry, std::uint64_t key) {
  return entry.keyLow == static_cast<std::uint32_t>(key) && entry.keyHigh == static_cast<std::uint32_t>(key >> 32);
}

bool IsCurrent(const HashEntry& entry) { return entry.generation == transTable.generation; }

// Mate distances are stored relative to the node so that a transposition at another ply
// reads the right distance.
int ScoreToTable(int score, int ply) {
  if (score >= MATE_THRESHOLD) return score + ply;
  if (score <= -MATE_THRESHOLD) return score - ply;
  return score;
}

// Prefers entries of older searches, then shallower ones; on a tie the earlier entry stays.
HashEntry& Victim(HashCluster& cluster) {
  int victim = 0;
  for (int i = 1; i < 4; ++i) {
    const HashEntry& current = cluster.entries[victim];
    const HashEntry& candidate = cluster.entries[i];
    const int preference =
        (IsCurrent(current) ? 2 : 0) - (IsCurrent(candidate) ? 2 : 0) + (candidate.depth < current.depth ? 1 : 0);
    if (preference > 0) victim = i;
  }
  return cluster.entries[victim];
}

}  // namespace

// Constant-initialised: no table and the first-search mark set, without code before main.
constinit TransTable transTable = {0, 0, 0, nullptr, true, true};

std::uint64_t ClustersFor(int megabytes) {
  if (megabytes <= 0) return 0;
  const std::uint64_t requested = static_cast<std::uint64_t>(megabytes) << 20 >> 6;
  // requested < 2^45, so the product is finite and the truncation in range.
  const auto scaled = static_cast<std::uint64_t>(static_cast<double>(requested) * 0.51);
  return std::bit_ceil(scaled);
}

bool ResizeTransTable(int megabytes) {
  FreeZeroedPages(transTable.storage, transTable.clusterCount * sizeof(HashCluster));
  transTable.storage = nullptr;
  transTable.clusterCount = 0;
  transTable.indexMask = 0;
  transTable.generation = 0;
  transTable.clean = true;
  if (megabytes <= 0) return true;
  const std::uint64_t clusters = ClustersFor(megabytes);
  // Huge pages: a probe anywhere in a large table then rarely misses the address cache.
  void* storage = AllocateZeroedPages(clusters * sizeof(HashCluster), true);
  if (storage == nullptr) return false;
  transTable.storage = static_cast<HashCluster*>(storage);
  transTable.clusterCount = clusters;
  transTable.indexMask = clusters - 1;
  return true;
}

void ClearTransTable() {
  if (transTable.storage == nullptr) return;
  if (!transTable.clean)
    std::memset(static_cast<void*>(transTable.storage), 0, transTable.clusterCount * sizeof(HashCluster));
  transTable.generation = 0;
  transTable.clean = true;
}

void NewSearch() {
  if (transTable.storage == nullptr) return;
  if (transTable.firstSearch) {
    ClearTransTable();
    transTable.firstSearch = false;
  }
  transTable.generation = (transTable.generation + 1) % 256;
}

const HashEntry* ProbeTransTable(std::uint64_t key) {
  if (transTable.storage == nullptr) return nullptr;
  for (const HashEntry& entry : ClusterOf(key).entries)
    if (KeyMatches(entry, key)) return &entry;
  return nullptr;
}

void StoreTransTable(std::uint64_t key, int score, int depth, int bound, Move move, int cutFlag, int ply) {
  assert(bound >= BOUND_UPPER && bound <= BOUND_EXACT && cutFlag >= -8 && cutFlag <= 7);  // a signed nibble
  assert(depth >= INT16_MIN && depth <= INT16_MAX && ply >= 0);
  if (transTable.storage == nullptr) return;
  score = ScoreToTable(score, ply);
  if (score < -MAX_STORED_SCORE || score > MAX_STORED_SCORE) return;
  // Written once after each clear (a read of it costs nothing: the table's fields share its line).
  if (transTable.clean) transTable.clean = false;
  const auto move16 = static_cast<std::uint16_t>(move);
  const bool bringsMove = (bound & BOUND_LOWER) != 0 && move16 != 0;
  HashCluster& cluster = ClusterOf(key);

  // 1. An empty entry or this position's own: the cut flag stays, and a move is kept unless
  //    a lower-bound result brings a new one, since an upper bound knows no best move.
  for (HashEntry& entry : cluster.entries) {
    if (EntryKey(entry) != 0 && !KeyMatches(entry, key)) continue;
    entry.keyLow = static_cast<std::uint32_t>(key);
    entry.keyHigh = static_cast<std::uint32_t>(key >> 32);
    entry.depth = static_cast<std::int16_t>(depth);
    entry.score = static_cast<std::int16_t>(score);
    entry.generation = static_cast<std::uint8_t>(transTable.generation);
    entry.flags = static_cast<std::uint8_t>((entry.flags & 0xF0) | bound);
    if (bringsMove) entry.move = move16;
    return;
  }

  // 2. Otherwise a victim is overwritten whole.
  HashEntry& victim = Victim(cluster);
  victim.keyLow = static_cast<std::uint32_t>(key);
  victim.keyHigh = static_cast<std::uint32_t>(key >> 32);
  victim.depth = static_cast<std::int16_t>(depth);
  victim.score = static_cast<std::int16_t>(score);
  victim.generation = static_cast<std::uint8_t>(transTable.generation);
  victim.flags = static_cast<std::uint8_t>((cutFlag & 15) << 4 | bound);
  victim.move = (bound & BOUND_LOWER) != 0 ? move16 : 0;
}
