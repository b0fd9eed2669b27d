// Evaluation benchmarks: evaluations per second over fixed middlegame and endgame positions,
// with warm caches and with the evaluation cache bypassed (pawn table warm).
#include <benchmark/benchmark.h>

#include <vector>

#include "board/position.h"
#include "eval/eval.h"
#include "shell/rebuild_tables.h"

namespace {

constexpr const char* POSITIONS[] = {
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - -",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - -",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - -",
    "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq -",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
    "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - -",
    "1nk1r1r1/pp2n1pp/4p3/q2pPp1N/b1pP1P2/B1P2R2/2P1B1PP/R2Q2K1 w - -",
    "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - -",
    "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - -",
    "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - -",
    "2r1nrk1/p2q1ppp/bp1p4/n1pPp3/P1P1P3/2PBB1N1/4QPPP/R4RK1 w - -",
    "r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b - -",
    "8/k1b5/P4p2/1Pp2p1p/K1P2P1P/8/3B4/8 w - -",
    "5rk1/p5pp/8/8/2Pbp3/1P4P1/7P/4RN1K b - -",
    "6k1/2pb1r1p/3p1PpQ/p1nPp3/1q2P3/2N2P2/PrB5/2K3RR w - -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - -",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 b - -",
    "6k1/5ppp/8/8/8/8/1B3PPP/6K1 w - -",
};

std::vector<Position> Positions() {
  InitBoardTables();
  InitZobrist();
  BuildKpkBitbase();
  RebuildTables();
  std::vector<Position> positions(std::size(POSITIONS));
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (SetupFromFen(positions[i], POSITIONS[i]) != FenStatus::OK) std::abort();
  return positions;
}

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

void EvaluatePawnsFresh(benchmark::State& state) {
  const std::vector<Position> positions = Positions();
  for (auto _ : state)
    for (const Position& pos : positions) benchmark::DoNotOptimize(ComputePawnEntry(pos));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(positions.size()));
}

void BuildKpk(benchmark::State& state) {
  for (auto _ : state) BuildKpkBitbase();
}

}  // namespace

BENCHMARK(EvaluateWarm);
BENCHMARK(EvaluateBypassingTheCache);
BENCHMARK(EvaluatePawnsFresh);
BENCHMARK(BuildKpk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
