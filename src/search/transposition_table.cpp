// Transposition table sizing, clearing, generations, probe and the replacement scheme.
#include "search/transposition_table.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "platform/memory.h"

namespace {

constexpr int EPOCH_SHIFT = 44;
constexpr std::uint64_t DEPTH_BITS = 0xFFF;

std::uint64_t Pack(const HashData& data) {
  return static_cast<std::uint16_t>(data.score) | std::uint64_t{data.move} << 16 |
         (static_cast<std::uint64_t>(data.depth) & DEPTH_BITS) << 32 | std::uint64_t{transTable.epoch} << EPOCH_SHIFT |
         std::uint64_t{data.flags} << 48 | std::uint64_t{data.generation} << 56;
}

HashData Unpack(std::uint64_t word) {
  // The depth's sign bit is bit 11 of its field.
  const int depth = static_cast<int>((word >> 32 & DEPTH_BITS) ^ 0x800) - 0x800;
  return {static_cast<std::int16_t>(word & 0xFFFF), static_cast<std::uint16_t>(word >> 16),
          static_cast<std::int16_t>(depth), static_cast<std::uint8_t>(word >> 48),
          static_cast<std::uint8_t>(word >> 56)};
}

// Written in this epoch (an empty word is of none).
bool IsLive(std::uint64_t word) { return word != 0 && (word >> EPOCH_SHIFT & (EPOCHS - 1)) == transTable.epoch; }

// One consistent reading of an entry: its data word (0 for an empty entry) and whether the
// check gives `key`.
struct Reading {
  std::uint64_t data;
  bool matches;
};
Reading Read(const HashEntry& entry, std::uint64_t key) {
  const std::uint64_t data = entry.data.load(std::memory_order_relaxed);
  const std::uint64_t check = entry.check.load(std::memory_order_relaxed);
  if (!IsLive(data)) return {0, false};
  return {data, (check ^ data) == key};
}

void Write(HashEntry& entry, std::uint64_t key, const HashData& data) {
  const std::uint64_t word = Pack(data);
  entry.data.store(word, std::memory_order_relaxed);
  entry.check.store(key ^ word, std::memory_order_relaxed);
}

bool IsCurrent(const HashData& data) { return data.generation == transTable.generation; }

// Mate and tablebase distances are stored relative to the node so that a transposition at
// another ply reads the right distance.
int ScoreToTable(int score, int ply) {
  if (score > DISTANCE_SCORE) return score + ply;
  if (score < -DISTANCE_SCORE) return score - ply;
  return score;
}

// Prefers entries of older searches, then shallower ones; on a tie the earlier entry stays.
HashEntry& Victim(HashCluster& cluster) {
  int victim = 0;
  for (int i = 1; i < 4; ++i) {
    const HashData current = EntryData(cluster.entries[victim]);
    const HashData candidate = EntryData(cluster.entries[i]);
    const int preference =
        (IsCurrent(current) ? 2 : 0) - (IsCurrent(candidate) ? 2 : 0) + (candidate.depth < current.depth ? 1 : 0);
    if (preference > 0) victim = i;
  }
  return cluster.entries[victim];
}

// The table is made present and cleared between searches, when no search thread runs, so the
// work goes to every processor the engine may use: it is bound by how fast the system zeroes
// memory, which grows with the cores doing it. Small tables are not worth a thread per core.
constexpr std::size_t BYTES_PER_PREPARING_THREAD = std::size_t{32} << 20;
int PreparingThreads(std::size_t bytes) {
  return static_cast<int>(
      std::clamp<std::size_t>(bytes / BYTES_PER_PREPARING_THREAD, 1, static_cast<std::size_t>(ProcessorCount())));
}

std::size_t TableBytes() { return transTable.clusterCount * sizeof(HashCluster); }

}  // namespace

// Constant-initialised: no table and the first-search mark set, without code before main.
constinit TransTable transTable = {0, 0, 0, 0, nullptr, true, true};

HashData EntryData(const HashEntry& entry) { return Unpack(Read(entry, 0).data); }

std::uint64_t EntryKey(const HashEntry& entry) {
  const std::uint64_t data = Read(entry, 0).data;
  return data == 0 ? 0 : entry.check.load(std::memory_order_relaxed) ^ data;
}

std::uint64_t ClustersFor(int megabytes) {
  if (megabytes <= 0) return 0;
  const std::uint64_t requested = static_cast<std::uint64_t>(megabytes) << 20 >> 6;
  // requested < 2^45, so the product is finite and the truncation in range.
  const auto scaled = static_cast<std::uint64_t>(static_cast<double>(requested) * 0.51);
  return std::bit_ceil(scaled);
}

bool ResizeTransTable(int megabytes) {
  FreeZeroedPages(transTable.storage, TableBytes());
  transTable.storage = nullptr;
  transTable.clusterCount = 0;
  transTable.indexMask = 0;
  transTable.generation = 0;
  transTable.epoch = 0;
  transTable.clean = true;
  if (megabytes <= 0) return true;
  const std::uint64_t clusters = ClustersFor(megabytes);
  // Huge pages: a probe anywhere in a large table then rarely misses the address cache.
  void* storage = AllocateZeroedPages(clusters * sizeof(HashCluster), true);
  if (storage == nullptr) return false;
  transTable.storage = static_cast<HashCluster*>(storage);
  transTable.clusterCount = clusters;
  transTable.indexMask = clusters - 1;
  // Present before the reply to the command that sized it, not page by page in the searches.
  TouchPages(storage, TableBytes(), PreparingThreads(TableBytes()));
  return true;
}

void ClearTransTable() {
  if (transTable.storage == nullptr) return;
  transTable.generation = 0;
  if (transTable.clean) return;
  // Epoch 0 again would revive what it wrote EPOCHS clears ago: then the memory is zeroed.
  transTable.epoch = (transTable.epoch + 1) % EPOCHS;
  if (transTable.epoch == 0) ZeroPages(transTable.storage, TableBytes(), PreparingThreads(TableBytes()));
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

int HashFullPermille() {
  constexpr std::uint64_t SAMPLE = 1000;
  const std::uint64_t entries = std::min(SAMPLE, transTable.clusterCount * 4);
  if (entries == 0) return 0;
  std::uint64_t written = 0;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t data = Read(transTable.storage[i / 4].entries[i % 4], 0).data;
    written += data != 0 && IsCurrent(Unpack(data));
  }
  return static_cast<int>(written * 1000 / entries);
}

std::optional<HashData> ProbeTransTable(std::uint64_t key) {
  if (transTable.storage == nullptr) return std::nullopt;
  for (const HashEntry& entry : ClusterOf(key).entries)
    if (const Reading reading = Read(entry, key); reading.matches) return Unpack(reading.data);
  return std::nullopt;
}

void StoreTransTable(std::uint64_t key, int score, int depth, int bound, Move move, int cutFlag, int ply) {
  assert(bound >= BOUND_UPPER && bound <= BOUND_EXACT && cutFlag >= -8 && cutFlag <= 7);  // a signed nibble
  assert(depth >= MIN_STORED_DEPTH && depth <= MAX_STORED_DEPTH && ply >= 0);
  if (transTable.storage == nullptr) return;
  score = ScoreToTable(score, ply);
  if (score < -MAX_STORED_SCORE || score > MAX_STORED_SCORE) return;
  // Written once after each clear (a read of it costs nothing: the table's fields share its line).
  if (transTable.clean.load(std::memory_order_relaxed)) transTable.clean.store(false, std::memory_order_relaxed);
  const auto move16 = static_cast<std::uint16_t>(move);
  const bool bringsMove = (bound & BOUND_LOWER) != 0 && move16 != 0;
  HashCluster& cluster = ClusterOf(key);

  // 1. An empty entry or this position's own: the cut flag stays, and a move is kept unless
  //    a lower-bound result brings a new one, since an upper bound knows no best move.
  for (HashEntry& entry : cluster.entries) {
    const Reading reading = Read(entry, key);
    if (reading.data != 0 && !reading.matches) continue;  // another position's, in this epoch
    const HashData old = Unpack(reading.data);
    Write(entry, key,
          {static_cast<std::int16_t>(score), bringsMove ? move16 : old.move, static_cast<std::int16_t>(depth),
           static_cast<std::uint8_t>((old.flags & 0xF0) | bound), static_cast<std::uint8_t>(transTable.generation)});
    return;
  }

  // 2. Otherwise a victim is overwritten whole.
  Write(Victim(cluster), key,
        {static_cast<std::int16_t>(score), static_cast<std::uint16_t>((bound & BOUND_LOWER) != 0 ? move16 : 0),
         static_cast<std::int16_t>(depth), static_cast<std::uint8_t>((cutFlag & 15) << 4 | bound),
         static_cast<std::uint8_t>(transTable.generation)});
}
