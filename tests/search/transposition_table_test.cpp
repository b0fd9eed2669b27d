// Transposition table: sizing, no-table behaviour, generations, mate scores and replacement.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

#include "search/search.h"

namespace {

// Keys sharing one cluster: equal low halves, distinct non-zero high halves.
constexpr std::uint64_t Key(int n) { return std::uint64_t(n) << 32 | 0x2345; }
constexpr Move E2E4 = MakeMoveCode(E2, E4, MOVE_DOUBLE_STEP);
constexpr Move G1F3 = MakeMoveCode(G1, F3, MOVE_NORMAL);

class TransTableTest : public testing::Test {
 protected:
  // The rest of the program gets its table size (a power of two, so exact) and mark back.
  static void SetUpTestSuite() {
    savedClusters = transTable.clusterCount;
    savedFirstSearch = transTable.firstSearch;
  }
  static void TearDownTestSuite() {
    ASSERT_TRUE(ResizeTransTable(static_cast<int>(savedClusters * 64 >> 20)));
    transTable.firstSearch = savedFirstSearch;
  }
  void SetUp() override {
    ASSERT_TRUE(ResizeTransTable(1));
    transTable.firstSearch = false;
  }
  static const HashEntry& Slot(int i) { return transTable.storage[Key(1) & transTable.indexMask].entries[i]; }
  // The slot of the key's cluster the probe reads it from; -1 when it finds none.
  static int SlotOf(std::uint64_t key) {
    for (int i = 0; i < 4; ++i)
      if (EntryKey(Slot(i)) == key && ProbeTransTable(key)) return i;
    return -1;
  }
  static void Fill(const std::array<int, 4>& depths) {
    for (int i = 0; i < 4; ++i) StoreTransTable(Key(i + 1), 0, depths[i], BOUND_LOWER, G1F3, 0, 0);
  }
  static inline std::uint64_t savedClusters = 0;
  static inline bool savedFirstSearch = false;
};

TEST(TransTableSizing, HalfTheRequestRoundedUpToAPowerOfTwo) {
  EXPECT_EQ(ClustersFor(100), 1048576U);  // 64 MB
  EXPECT_EQ(ClustersFor(4096), 67108864U);
  EXPECT_EQ(ClustersFor(63), 1048576U);
  EXPECT_EQ(ClustersFor(33), 524288U);
  EXPECT_EQ(ClustersFor(1), 16384U);
  EXPECT_EQ(ClustersFor(INT_MAX), std::uint64_t{1} << 45);
  EXPECT_EQ(ClustersFor(0), 0U);
  EXPECT_EQ(ClustersFor(-3), 0U);
}

TEST_F(TransTableTest, ResizeAllocatesAlignedClearedStorage) {
  NewSearch();
  StoreTransTable(Key(1), 10, 4, BOUND_EXACT, G1F3, 0, 0);
  ASSERT_TRUE(ResizeTransTable(2));
  EXPECT_EQ(transTable.clusterCount, 32768U);
  EXPECT_EQ(transTable.indexMask, 32767U);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(transTable.storage) % 64, 0U);
  EXPECT_EQ(transTable.generation, 0U);
  EXPECT_FALSE(ProbeTransTable(Key(1)));
}

// A freshly mapped table is empty without a clear; once anything is stored, a clear empties it.
TEST_F(TransTableTest, ClearEmptiesWhateverWasStored) {
  ASSERT_TRUE(ResizeTransTable(1));
  ClearTransTable();
  StoreTransTable(Key(2), 10, 4, BOUND_EXACT, G1F3, 0, 0);
  transTable.generation = 7;
  ClearTransTable();
  EXPECT_FALSE(ProbeTransTable(Key(2)));
  EXPECT_EQ(transTable.generation, 0U);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(EntryKey(Slot(i)), 0U);
}

// A clear starts a new epoch, in which what earlier epochs wrote is empty to probes and to
// stores alike; when the epochs come round again the memory itself is zeroed.
TEST_F(TransTableTest, EveryClearEmptiesTheTableAcrossTheEpochs) {
  for (int round = 0; round < 2 * EPOCHS + 1; ++round) {
    Fill({8, 4, 4, 6});
    StoreTransTable(Key(9), -31990, -2048, BOUND_UPPER, 0, 0, 0);  // a fifth key evicts one
    ASSERT_TRUE(ProbeTransTable(Key(9)));
    EXPECT_EQ(ProbeTransTable(Key(9))->depth, -2048);
    EXPECT_EQ(ProbeTransTable(Key(9))->score, -31990);
    ClearTransTable();
    for (int n = 1; n <= 9; ++n) EXPECT_FALSE(ProbeTransTable(Key(n))) << "round " << round;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(EntryKey(Slot(i)), 0U);
    if (transTable.epoch == 0) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(Slot(i).data.load(), 0U) << "round " << round;
    }
    // Old entries are free slots again: the next stores take the cluster in order.
    StoreTransTable(Key(5), 12, 2047, BOUND_EXACT, E2E4, 1, 0);
    EXPECT_EQ(SlotOf(Key(5)), 0);
    EXPECT_EQ(ProbeTransTable(Key(5))->depth, 2047);
    EXPECT_EQ(EntryMove(*ProbeTransTable(Key(5))), E2E4);
    ClearTransTable();
  }
}

// Threads share the table without locks: an entry whose two words come from different writes
// (a torn entry) is never taken for either position.
TEST_F(TransTableTest, ATornEntryIsNotTrusted) {
  NewSearch();
  StoreTransTable(Key(1), 10, 4, BOUND_EXACT, G1F3, 0, 0);
  const HashEntry& slot = Slot(0);
  const std::uint64_t checkOfFirst = slot.check.load();
  StoreTransTable(Key(1), -250, 9, BOUND_LOWER, E2E4, 1, 0);  // the same position, other data
  ASSERT_TRUE(ProbeTransTable(Key(1)));
  HashEntry& torn = transTable.storage[Key(1) & transTable.indexMask].entries[0];
  torn.check.store(checkOfFirst);  // the first write's check with the second write's data
  EXPECT_FALSE(ProbeTransTable(Key(1)));
  StoreTransTable(Key(2), 7, 4, BOUND_UPPER, 0, 0, 0);
  torn.data.store(Slot(1).data.load());  // another position's data under this check
  EXPECT_FALSE(ProbeTransTable(Key(1)));
  EXPECT_EQ(SlotOf(Key(2)), 1);
}

TEST_F(TransTableTest, WithoutATableNothingIsFoundStoredClearedOrAdvanced) {
  ASSERT_TRUE(ResizeTransTable(0));
  EXPECT_EQ(transTable.storage, nullptr);
  transTable.generation = 5;
  transTable.firstSearch = true;
  StoreTransTable(Key(1), 10, 4, BOUND_EXACT, G1F3, 0, 0);
  EXPECT_FALSE(ProbeTransTable(Key(1)));
  ClearTransTable();
  NewSearch();
  EXPECT_EQ(transTable.generation, 5U);
  EXPECT_TRUE(transTable.firstSearch);
  ASSERT_TRUE(ResizeTransTable(-1));
  EXPECT_EQ(transTable.clusterCount, 0U);
}

TEST_F(TransTableTest, OnlyTheFirstSearchClearsAndEverySearchAdvancesTheGeneration) {
  transTable.firstSearch = true;
  StoreTransTable(Key(1), 10, 4, BOUND_EXACT, G1F3, 0, 0);
  NewSearch();
  EXPECT_FALSE(ProbeTransTable(Key(1)));
  EXPECT_EQ(transTable.generation, 1U);
  StoreTransTable(Key(1), 10, 4, BOUND_EXACT, G1F3, 0, 0);
  NewSearch();
  ASSERT_TRUE(ProbeTransTable(Key(1)));
  EXPECT_EQ(ProbeTransTable(Key(1))->generation, 1);
  EXPECT_EQ(transTable.generation, 2U);
  transTable.generation = 255;
  NewSearch();
  EXPECT_EQ(transTable.generation, 0U);
  ClearTransTable();
  EXPECT_FALSE(ProbeTransTable(Key(1)));
}

TEST_F(TransTableTest, StoredFieldsAreFoundUnderTheFullKeyOnly) {
  NewSearch();
  StoreTransTable(Key(1), -123, 14, BOUND_EXACT, E2E4 | 777 << 16, 0, 5);
  const std::optional<HashData> entry = ProbeTransTable(Key(1));
  ASSERT_TRUE(entry);
  EXPECT_EQ(SlotOf(Key(1)), 0);
  EXPECT_EQ(entry->score, -123);
  EXPECT_EQ(entry->depth, 14);
  EXPECT_EQ(EntryBound(*entry), BOUND_EXACT);
  EXPECT_EQ(EntryMove(*entry), E2E4);  // the ordering score is not kept
  EXPECT_EQ(entry->generation, 1);
  EXPECT_FALSE(ProbeTransTable(Key(2)));               // same cluster, other high half
  EXPECT_FALSE(ProbeTransTable(Key(1) ^ 1ULL << 13));  // other cluster
}

// Mate and tablebase scores are stored from the node and read back from the root; the largest
// evaluation is neither.
TEST_F(TransTableTest, MateScoresAreStoredFromTheNodeAndReadBackFromTheRoot) {
  StoreTransTable(Key(1), 31990, 4, BOUND_LOWER, G1F3, 0, 7);
  EXPECT_EQ(ProbeTransTable(Key(1))->score, 31997);
  EXPECT_EQ(ScoreFromTable(31997, 3), 31994);
  StoreTransTable(Key(2), -31900, 4, BOUND_UPPER, 0, 0, 10);
  EXPECT_EQ(ProbeTransTable(Key(2))->score, -31910);
  EXPECT_EQ(ScoreFromTable(-31910, 10), -31900);
  StoreTransTable(Key(3), 30000, 4, BOUND_LOWER, G1F3, 0, 7);  // an evaluation
  EXPECT_EQ(ProbeTransTable(Key(3))->score, 30000);
  EXPECT_EQ(ScoreFromTable(-30000, 7), -30000);
  StoreTransTable(Key(3), 30993, 4, BOUND_LOWER, G1F3, 0, 7);  // a tablebase win seen at ply 7
  EXPECT_EQ(ProbeTransTable(Key(3))->score, 31000);
  EXPECT_EQ(ScoreFromTable(31000, 3), 30997);
  StoreTransTable(Key(3), -30993, 4, BOUND_UPPER, G1F3, 0, 7);
  EXPECT_EQ(ProbeTransTable(Key(3))->score, -31000);
  StoreTransTable(Key(3), 31800, 4, BOUND_LOWER, G1F3, 0, 2);  // the smallest mate scores
  EXPECT_EQ(ProbeTransTable(Key(3))->score, 31802);
  StoreTransTable(Key(3), -31800, 4, BOUND_UPPER, G1F3, 0, 2);
  EXPECT_EQ(ProbeTransTable(Key(3))->score, -31802);
  EXPECT_EQ(ScoreFromTable(31800, 2), 31798);
  EXPECT_EQ(ScoreFromTable(-31800, 2), -31798);
  StoreTransTable(Key(3), 32495, 4, BOUND_LOWER, G1F3, 0, 5);  // 32500 is the last kept
  EXPECT_EQ(ProbeTransTable(Key(3))->score, 32500);
  StoreTransTable(Key(3), 32495, 4, BOUND_LOWER, G1F3, 0, 6);
  StoreTransTable(Key(3), -32490, 4, BOUND_UPPER, G1F3, 0, 11);
  EXPECT_EQ(ProbeTransTable(Key(3))->score, 32500);
  StoreTransTable(Key(4), 32495, 4, BOUND_LOWER, G1F3, 0, 6);
  EXPECT_FALSE(ProbeTransTable(Key(4)));
}

// Rule 1: the position's own entry (or an empty one) keeps its cut flag, and its move unless
// a lower bound brings one.
TEST_F(TransTableTest, UpdateInPlaceKeepsCutFlagAndTheMoveOfUpperBounds) {
  StoreTransTable(Key(9), 0, 2, BOUND_LOWER, G1F3, 1, 0);  // an empty slot keeps cut flag 0
  EXPECT_EQ(EntryCutFlag(*ProbeTransTable(Key(9))), 0);
  Fill({8, 8, 8, 8});                                       // evicts Key(9) from slot 0 ...
  StoreTransTable(Key(5), 30, 6, BOUND_LOWER, E2E4, 1, 0);  // ... and this one goes whole
  ASSERT_TRUE(ProbeTransTable(Key(5)));
  EXPECT_EQ(EntryCutFlag(*ProbeTransTable(Key(5))), 1);
  StoreTransTable(Key(5), -40, 10, BOUND_UPPER, G1F3, 0, 0);
  EXPECT_EQ(EntryMove(*ProbeTransTable(Key(5))), E2E4);
  EXPECT_EQ(EntryCutFlag(*ProbeTransTable(Key(5))), 1);
  EXPECT_EQ(EntryBound(*ProbeTransTable(Key(5))), BOUND_UPPER);
  EXPECT_EQ(ProbeTransTable(Key(5))->score, -40);
  EXPECT_EQ(ProbeTransTable(Key(5))->depth, 10);
  StoreTransTable(Key(5), 50, 10, BOUND_LOWER, 0, 0, 0);
  EXPECT_EQ(EntryMove(*ProbeTransTable(Key(5))), E2E4);
  StoreTransTable(Key(5), 50, 10, BOUND_EXACT, G1F3, 0, 0);
  EXPECT_EQ(EntryMove(*ProbeTransTable(Key(5))), G1F3);
  EXPECT_EQ(EntryCutFlag(*ProbeTransTable(Key(5))), 1);
}

TEST_F(TransTableTest, VictimIsTheShallowestEntryOfTheCurrentSearch) {
  NewSearch();
  Fill({8, 4, 4, 6});
  StoreTransTable(Key(5), 0, 12, BOUND_LOWER, E2E4, 0, 0);
  EXPECT_EQ(SlotOf(Key(5)), 1);
  EXPECT_EQ(SlotOf(Key(3)), 2);
}

TEST_F(TransTableTest, VictimPrefersOlderSearchesThenSmallerDepth) {
  Fill({2, 20, 1, 3});
  NewSearch();
  StoreTransTable(Key(1), 0, 2, BOUND_LOWER, G1F3, 0, 0);  // entries 0 and 2 become current
  StoreTransTable(Key(3), 0, 1, BOUND_LOWER, G1F3, 0, 0);
  StoreTransTable(Key(5), 0, 30, BOUND_UPPER, E2E4, -1, 0);
  const std::optional<HashData> entry = ProbeTransTable(Key(5));
  ASSERT_TRUE(entry);
  EXPECT_EQ(SlotOf(Key(5)), 3);
  EXPECT_EQ(EntryMove(*entry), 0);  // an upper bound brings no move
  EXPECT_EQ(EntryCutFlag(*entry), -1);
  EXPECT_EQ(EntryBound(*entry), BOUND_UPPER);
  EXPECT_EQ(entry->generation, 1);
  EXPECT_TRUE(ProbeTransTable(Key(2)));
}

}  // namespace
