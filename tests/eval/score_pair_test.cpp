// Sign handling and lane arithmetic of ScorePair.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "halves.h"

TEST(ScorePair, BitThirtyIsTheSignAndLanesStaySeparate) {
  EXPECT_EQ(Halves(0x4000000040000000ULL), std::pair(-(1 << 30), -(1 << 30)));
  EXPECT_EQ(Halves(0x3FFFFFFF3FFFFFFFULL), std::pair((1 << 30) - 1, (1 << 30) - 1));
  EXPECT_EQ(Halves(0x8000000080000005ULL), std::pair(0, 5));  // guard bits are not part of a value
  EXPECT_EQ(Halves(ScoreAdd(MakeScorePair(-5, -7), MakeScorePair(3, 10))), std::pair(-2, 3));
  // A borrow out of the end half is kept: it lowers the opening value by one.
  EXPECT_EQ(Halves(ScoreSub(MakeScorePair(10, 0), MakeScorePair(0, 1))), std::pair(9, -1));
}
