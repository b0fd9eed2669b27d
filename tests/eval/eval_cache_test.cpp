// The evaluation cache: hits under the full key only, shared slots, clearing and empty slots.
#include <gtest/gtest.h>

#include <cstdint>

#include "eval/eval.h"

namespace {

class EvalCacheTest : public testing::Test {
 protected:
  void SetUp() override { ClearEvalCache(); }
};

TEST_F(EvalCacheTest, StoredScoreIsFoundUnderItsKey) {
  const std::uint64_t key = 0x0123456789ABCDEFULL;
  StoreEvalCache(key, -1234);
  int score = 0;
  ASSERT_TRUE(ProbeEvalCache(key, score));
  EXPECT_EQ(score, -1234);
  StoreEvalCache(key, 77);  // a store replaces
  ASSERT_TRUE(ProbeEvalCache(key, score));
  EXPECT_EQ(score, 77);
  EXPECT_FALSE(ProbeEvalCache(key ^ 1, score));
}

TEST_F(EvalCacheTest, KeysDifferingOnlyInTheHighHalfShareASlotAndNeverMatch) {
  const std::uint64_t first = 0x1111111100000ABCULL;
  const std::uint64_t second = 0x2222222200000ABCULL;
  int score = 0;
  StoreEvalCache(first, 10);
  EXPECT_FALSE(ProbeEvalCache(second, score));
  StoreEvalCache(second, 20);
  EXPECT_FALSE(ProbeEvalCache(first, score));
  ASSERT_TRUE(ProbeEvalCache(second, score));
  EXPECT_EQ(score, 20);
}

TEST_F(EvalCacheTest, ClearEmptiesEverySlot) {
  for (std::uint64_t slot = 0; slot < EVAL_CACHE_SIZE; ++slot) StoreEvalCache(slot << 40 | slot, 5);
  ClearEvalCache();
  int score = 0;
  for (std::uint64_t slot = 0; slot < EVAL_CACHE_SIZE; ++slot)
    EXPECT_FALSE(ProbeEvalCache(slot << 40 | slot, score)) << slot;
}

// An all-zero entry would match the key 0; no key may match a slot that was never written.
TEST_F(EvalCacheTest, AnEmptySlotMatchesNoKey) {
  int score = 0;
  EXPECT_FALSE(ProbeEvalCache(0, score));
  for (std::uint64_t slot = 0; slot < EVAL_CACHE_SIZE; ++slot) {
    EXPECT_FALSE(ProbeEvalCache(slot, score)) << slot;
    EXPECT_FALSE(ProbeEvalCache(slot ^ 1, score)) << slot;
    EXPECT_FALSE(ProbeEvalCache(0xFFFFFFFF00000000ULL | slot, score)) << slot;
  }
}

}  // namespace
