// Board benchmarks: perft leaf rates (counting shortcut and make-every-leaf) and one move.
#include <benchmark/benchmark.h>

#include "board/perft.h"
#include "board/position.h"
#include "eval/eval.h"
#include "shell/rebuild_tables.h"

namespace {

// The position that the kiwipete perft runs and both move benchmarks start from.
constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Engine tables are initialised before the FEN is parsed. A FEN that the parser refuses aborts the
// run, so no benchmark ever times a half-set position.
Position Setup(const char* fen) {
  InitEngineTables();
  Position pos;
  if (SetupFromFen(pos, fen) != FenStatus::OK) std::abort();
  return pos;
}

// Leaf counts are summed over all timed iterations and reported as items, which makes the reported
// rate leaves per second. The makeAll flag chooses PerftMakeAll over Perft.
void PerftLeaves(benchmark::State& state, const char* fen, int depth, bool makeAll) {
  const Position pos = Setup(fen);
  std::uint64_t leaves = 0;
  for (auto _ : state) {
    const std::uint64_t n = makeAll ? PerftMakeAll(pos, depth) : Perft(pos, depth);
    benchmark::DoNotOptimize(n);
    leaves += n;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(leaves));
}

void MakeOneMove(benchmark::State& state) {
  const Position pos = Setup(KIWIPETE);
  Move list[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  Position next;
  int i = 0;
  for (auto _ : state) {
    // MakeMove reads pos and writes the result into next, so pos is never changed and every
    // iteration starts from the same position.
    MakeMove(pos, next, list[i]);
    benchmark::DoNotOptimize(next);
    // The index cycles through the generated list: with n moves it runs 0 to n-1 and then wraps to
    // 0. This relies on the position having at least one legal move.
    i = i + 1 == count ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void GenerateAllMoves(benchmark::State& state) {
  const Position pos = Setup(KIWIPETE);
  Move list[MAX_MOVES];
  // The move list is overwritten on each call, and DoNotOptimize keeps the returned count so that
  // the generation cannot be dropped.
  for (auto _ : state) benchmark::DoNotOptimize(GenerateAll(pos, list));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// An empty FEN is read by SetupFromFen as the start position. A fixed iteration count stops the
// library from repeating a deep perft to reach its default minimum time.
BENCHMARK_CAPTURE(PerftLeaves, start_depth6, "", 6, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(PerftLeaves, kiwipete_depth5, KIWIPETE, 5, false)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(PerftLeaves, start_depth6_make_all, "", 6, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PerftLeaves, kiwipete_depth5_make_all, KIWIPETE, 5, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(MakeOneMove);
BENCHMARK(GenerateAllMoves);

BENCHMARK_MAIN();
