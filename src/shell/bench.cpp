// RunBench: every bench position searched from the same clean state.
#include "shell/bench.h"

#include <cinttypes>
#include <cstdio>

#include "eval/eval.h"
#include "search/search.h"
#include "shell/bench_positions.h"
#include "shell/options.h"
#include "shell/rebuild_tables.h"
#include "shell/search_control.h"
#include "shell/think.h"

int benchRunning;

namespace {

constexpr int BENCH_TABLE_MEGABYTES = 32;

void ClearSearchState() {
  ClearSearchMemory();
  newGameFlag = 1;
}

}  // namespace

void RunBench(int depth, int threads) {
  // The bench runs with the default settings and puts the user's back afterwards.
  const SearchParams saved = searchParams;
  searchParams = SearchParams{};
  // Book moves would skip the searches the signature counts. The probe reads OwnBook, so
  // the open book file can stay as it is.
  const int savedOwnBook = ownBook;
  ownBook = 0;
  quietSearch = 1;
  benchRunning = 1;
  // Its node count is the engine's signature: the same table size on every platform and
  // whatever Hash the user set.
  const int savedHash = hashMegabytes;
  if (hashMegabytes != BENCH_TABLE_MEGABYTES) AllocateHashTable(BENCH_TABLE_MEGABYTES);
  if (threads > 1) SetHelperCount(threads - 1);
  std::uint64_t total = 0;
  const double start = Clock();
  int index = 0;
  for (const std::string_view fen : BENCH_POSITIONS) {
    ++index;
    Position root;
    if (SetupFromFen(root, fen) != FenStatus::OK) continue;
    ClearSearchState();
    SearchRequest request{};
    request.depthCap = depth;
    request.budget = UNLIMITED_SECONDS;
    request.hardLimit = UNLIMITED_SECONDS;
    request.allowed = AllLegalMoves(root);
    request.threads = threads;
    nodeLimit = ~std::uint64_t{0};
    ponderingFlag = 0;
    const int score = Think(root, request);
    const std::uint64_t nodes = TotalNodes();
    total += nodes;
    std::printf("Position %2d: score %6d nodes %12" PRIu64 "  %.*s\n", index, score, nodes,
                static_cast<int>(fen.size()), fen.data());
  }
  const double elapsed = std::max(Clock() - start, 0.01);
  quietSearch = 0;
  benchRunning = 0;
  if (savedHash != BENCH_TABLE_MEGABYTES) hashMegabytes = AllocateHashTable(savedHash);
  if (threads > 1) SetHelperCount(threadCount - 1);
  searchParams = saved;
  ownBook = savedOwnBook;
  ClearSearchState();
  std::printf("\nNodes searched: %" PRIu64 "\n", total);
  std::printf("%" PRIu64 " nodes %" PRIu64 " nps\n", total,
              static_cast<std::uint64_t>(static_cast<double>(total) / elapsed));
  std::fflush(stdout);
}
