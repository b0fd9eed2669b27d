// Transposition-table memory: random cluster probes over a 1 GB table with and without
// transparent huge pages (fewer address-translation misses), as the search probes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "platform/memory.h"
#include "search/transposition_table.h"

namespace {

constexpr std::size_t TABLE_BYTES = std::size_t{1} << 30;
constexpr std::size_t CLUSTERS = TABLE_BYTES / sizeof(HashCluster);
constexpr int PROBES_PER_ITERATION = 1024;

// Kilobytes of this process's anonymous memory backed by huge pages.
long AnonHugeKilobytes() {
  std::FILE* file = std::fopen("/proc/self/smaps_rollup", "r");
  if (file == nullptr) return -1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, file))
    if (std::sscanf(line, "AnonHugePages: %ld kB", &kilobytes) == 1) break;
  std::fclose(file);
  return kilobytes;
}

void RandomClusterProbes(benchmark::State& state) {
  const bool hugePages = state.range(0) != 0;
  auto* table = static_cast<HashCluster*>(AllocateZeroedPages(TABLE_BYTES, hugePages));
  if (table == nullptr) {
    state.SkipWithError("no memory for the table");
    return;
  }
  std::memset(static_cast<void*>(table), 0, TABLE_BYTES);  // every page in place before timing
  state.counters["hugePageMB"] = static_cast<double>(AnonHugeKilobytes()) / 1024.0;
  std::uint64_t x = 88172645463325252ULL;
  std::uint64_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < PROBES_PER_ITERATION; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      const HashCluster& cluster = table[x & (CLUSTERS - 1)];
      found += EntryKey(cluster.entries[0]) == x;
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations() * PROBES_PER_ITERATION);
  FreeZeroedPages(table, TABLE_BYTES);
}

}  // namespace

BENCHMARK(RandomClusterProbes)->ArgName("hugePages")->Arg(0)->Arg(1);

BENCHMARK_MAIN();
