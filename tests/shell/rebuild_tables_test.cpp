// Forgetting reaches every search thread: after "Clear Hash" or a rebuild of the evaluation
// tables no thread keeps a history, a killer or a cached score from before.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/position.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/bench.h"
#include "shell/rebuild_tables.h"
#include "shell/search_control.h"
#include "shell/think.h"

namespace {

bool CachesEmpty(const EvalCaches& caches) {
  for (int slot = 0; slot < EVAL_CACHE_SIZE; ++slot) {
    const EvalCacheEntry& entry = caches.evalCache[slot];
    const EvalCacheEntry empty = EmptyEvalCacheEntry(slot);
    if (entry.keyLow != empty.keyLow || entry.keyHigh != empty.keyHigh) return false;
  }
  return std::all_of(caches.pawnTable.begin(), caches.pawnTable.end(),
                     [](const PawnEntry& entry) { return entry.keyLow == 0 && entry.keyHigh == 0; });
}

bool HistoryEmpty(const SearchThread& thread) {
  for (const auto& side : thread.historyCut)
    for (const auto& kind : side)
      if (std::any_of(kind.begin(), kind.end(), [](std::uint64_t count) { return count != 0; })) return false;
  for (const auto& pair : thread.mainKillers)
    if (pair[0] != 0 || pair[1] != 0) return false;
  return true;
}

class RebuildTablesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitEngineTables();
    ASSERT_TRUE(ResizeTransTable(4));
    SetHelperCount(2);
  }
  static void TearDownTestSuite() { SetHelperCount(0); }

  // A search on three threads, after which every thread has learnt something.
  static void SearchOnEveryThread() {
    Position root;
    ASSERT_EQ(SetupFromFen(root, "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"), FenStatus::OK);
    SearchRequest request{};
    request.depthCap = 12;  // long enough for the helpers, which join after the first iteration
    request.budget = 1e6;
    request.hardLimit = 1e6;
    request.allowed = AllLegalMoves(root);
    request.threads = 3;
    nodeLimit = ~std::uint64_t{0};
    hardDeadline = 1e18;
    benchRunning = quietSearch = 1;  // the search must not read the test's input
    Think(root, request);
    benchRunning = quietSearch = 0;
    ForEachThread([](SearchThread& thread, EvalCaches& caches) {
      EXPECT_FALSE(CachesEmpty(caches)) << (thread.isHelper ? "a helper" : "the main thread");
      EXPECT_FALSE(HistoryEmpty(thread)) << (thread.isHelper ? "a helper" : "the main thread");
    });
  }
};

TEST_F(RebuildTablesTest, ClearingTheSearchMemoryReachesEveryThread) {
  SearchOnEveryThread();
  ClearSearchMemory();
  ForEachThread([](SearchThread& thread, EvalCaches& caches) {
    EXPECT_TRUE(CachesEmpty(caches)) << (thread.isHelper ? "a helper" : "the main thread");
    EXPECT_TRUE(HistoryEmpty(thread)) << (thread.isHelper ? "a helper" : "the main thread");
  });
}

TEST_F(RebuildTablesTest, RebuildingTheEvaluationEmptiesEveryThreadsCaches) {
  SearchOnEveryThread();
  RebuildTables();
  ForEachThread([](SearchThread& thread, EvalCaches& caches) {
    EXPECT_TRUE(CachesEmpty(caches)) << (thread.isHelper ? "a helper" : "the main thread");
  });
}

}  // namespace
