// Evaluation benchmarks: evaluations per second over the bench positions (middlegames and endings),
// with warm caches and with the evaluation cache bypassed (pawn table warm).
#include <benchmark/benchmark.h>

#include <vector>

#include "board/position.h"
#include "eval/eval.h"
#include "shell/bench_positions.h"
#include "shell/rebuild_tables.h"

namespace {

// The vector is sized up front and each bench FEN is parsed into its own slot. Any FEN that fails
// to parse aborts the run.
std::vector<Position> Positions() {
  InitEngineTables();
  std::vector<Position> positions(BENCH_POSITIONS.size());
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (SetupFromFen(positions[i], BENCH_POSITIONS[i]) != FenStatus::OK) std::abort();
  return positions;
}

// Each iteration evaluates every position once, and the items count is iterations times positions.
// For example, 3 iterations over 10 positions report 30 evaluations.
void EvaluateWarm(benchmark::State& state) {
  const std::vector<Position> positions = Positions();
  for (auto _ : state)
    for (const Position& pos : positions) benchmark::DoNotOptimize(Evaluate(pos));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}

void EvaluateBypassingTheCache(benchmark::State& state) {
  const std::vector<Position> positions = Positions();
  for (auto _ : state)
    for (const Position& pos : positions) benchmark::DoNotOptimize(EvaluateUncached(pos));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}

// Times only the pawn-entry computation for each position. Its result is kept alive by
// DoNotOptimize and never stored.
void EvaluatePawnsFresh(benchmark::State& state) {
  const std::vector<Position> positions = Positions();
  for (auto _ : state)
    for (const Position& pos : positions) benchmark::DoNotOptimize(ComputePawnEntry(pos));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}

// No item count is set, so only the time of one whole bitbase build is reported, in milliseconds.
void BuildKpk(benchmark::State& state) {
  for (auto _ : state) BuildKpkBitbase();
}

}  // namespace

BENCHMARK(EvaluateWarm);
BENCHMARK(EvaluateBypassingTheCache);
BENCHMARK(EvaluatePawnsFresh);
BENCHMARK(BuildKpk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
