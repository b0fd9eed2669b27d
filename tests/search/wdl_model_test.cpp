// The win/draw/loss model over every score and material: chances that sum to 1000, a win that
// grows with the score, the two sides' views mirrored, and sure results for mates.
#include <gtest/gtest.h>

#include "board/position.h"
#include "engine_setup.h"
#include "search/search.h"

namespace {

TEST(WdlModelTest, ChancesSumToOneThousandGrowWithTheScoreAndMirror) {
  for (int material = 0; material <= 104; ++material) {
    Wdl before = WdlOfScore(-4000, material);
    for (int score = -4000; score <= 4000; score += 7) {
      const Wdl wdl = WdlOfScore(score, material);
      ASSERT_EQ(wdl.win + wdl.draw + wdl.loss, 1000) << score << " " << material;
      ASSERT_GE(wdl.draw, 0) << score << " " << material;
      ASSERT_GE(wdl.win, before.win) << score << " " << material;
      ASSERT_LE(wdl.loss, before.loss) << score << " " << material;
      const Wdl other = WdlOfScore(-score, material);
      ASSERT_EQ(other.win, wdl.loss) << score << " " << material;
      ASSERT_EQ(other.loss, wdl.win) << score << " " << material;
      before = wdl;
    }
    // An equal position is a draw more often than a win for either side, and a rook up wins
    // more often than not.
    EXPECT_LT(WdlOfScore(0, material).win, 500) << material;
    EXPECT_GT(WdlOfScore(500, material).win, 500) << material;
  }
  const Wdl mate = WdlOfScore(MATE_VALUE - 5, 40);
  EXPECT_EQ(mate.win, 1000);
  const Wdl mated = WdlOfScore(-MATE_VALUE + 4, 40);
  EXPECT_EQ(mated.loss, 1000);
}

TEST(WdlModelTest, MaterialCountsBothSidesPiecesAndPawns) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, ""), FenStatus::OK);
  EXPECT_EQ(WdlMaterial(pos), 78);
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/3PP3/1N2K2q w - - 0 1"), FenStatus::OK);
  EXPECT_EQ(WdlMaterial(pos), 14);
}

}  // namespace
