// Tablebase probes: through the engine's door, which holds one lock for every call, against the
// library called directly without it, on one thread and on two, from positions of the test
// tables (measures what serialising the library costs the search).
#include <benchmark/benchmark.h>
#include <tbprobe.h>

#include <random>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/piece_placement.h"
#include "search/search.h"
#include "search/syzygy_library.h"
#include "shell/rebuild_tables.h"

namespace {

// Random legal positions of 4 and 5 pieces with a table each, White or Black to move.
std::vector<Position> TablePositions() {
  InitEngineTables();
  if (LoadTablebases(SARVIK_TABLES) == 0) return {};
  std::mt19937 random(3);
  std::vector<Position> positions;
  const std::vector<std::string> kinds = {"KRNvKR", "KBBvKN", "KQvKR", "KPvKP", "KRvKB", "KBPvK"};
  while (positions.size() < 4096) {
    Position pos;
    const Placement placement = RandomPlacement(kinds[positions.size() % kinds.size()], random);
    if (SetupFromFen(pos, PlacementFen(placement)) == FenStatus::OK) positions.push_back(pos);
  }
  return positions;
}

const std::vector<Position>& Positions() {
  static const std::vector<Position> positions = TablePositions();
  return positions;
}

void ProbeThroughTheLock(benchmark::State& state) {
  const std::vector<Position>& positions = Positions();
  if (positions.empty()) return state.SkipWithError("no tables");
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 997;
  int wins = 0;
  for (auto _ : state) wins += SyzygyProbeWdl(positions[i++ % positions.size()]) == SyzygyWdl::WIN;
  benchmark::DoNotOptimize(wins);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void ProbeWithoutALock(benchmark::State& state) {
  const std::vector<Position>& positions = Positions();
  if (positions.empty()) return state.SkipWithError("no tables");
  std::size_t i = 0;
  int wins = 0;
  for (auto _ : state) {
    const Position& pos = positions[i++ % positions.size()];
    const auto both = [&pos](int kind) { return pos.pieces[WHITE][kind] | pos.pieces[BLACK][kind]; };
    wins += tb_probe_wdl(pos.pieces[WHITE][ALL], pos.pieces[BLACK][ALL], both(KING), both(QUEEN), both(ROOK),
                         both(BISHOP), both(KNIGHT), both(PAWN), 0, 0, 0, SideToMove(pos) == WHITE) == TB_WIN;
  }
  benchmark::DoNotOptimize(wins);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

}  // namespace

// Without the lock only one thread may call the library.
BENCHMARK(ProbeWithoutALock)->Threads(1);
BENCHMARK(ProbeThroughTheLock)->Threads(1)->Threads(2);

BENCHMARK_MAIN();
