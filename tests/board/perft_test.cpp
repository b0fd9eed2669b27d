// Perft: the generator, make-move and legality test reproduce the published leaf counts.
#include <gtest/gtest.h>

#include "board/perft.h"
#include "board/position.h"
#include "engine_setup.h"
#include "perft_suite.h"

namespace {

class PerftTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
};

// Each position at the deepest listed depth of at most a million leaves: seconds in all.
TEST_F(PerftTest, StandardPositions) { ExpectPerftCounts("perft/standard.epd", 1000000); }

TEST_F(PerftTest, Suite) { ExpectPerftCounts("perft/suite.epd", 1000000); }

// Chess960: start arrangements and positions after random moves, castling in Shredder form.
TEST_F(PerftTest, Chess960) { ExpectPerftCounts("perft/chess960.epd", 1000000, true); }

// The counting shortcut at the last ply must agree with making every leaf.
TEST_F(PerftTest, CountingShortcutEqualsMakingEveryLeaf) {
  for (const PerftCase& c : LoadPerftSuite(TestDataPath("perft/suite.epd"))) {
    Position pos;
    ASSERT_EQ(SetupFromFen(pos, c.fen), FenStatus::OK);
    const auto [depth, leaves] = DeepestWithin(c, 20000);
    EXPECT_EQ(PerftMakeAll(pos, depth), leaves) << c.fen;
  }
  for (const PerftCase& c : LoadPerftSuite(TestDataPath("perft/chess960.epd"))) {
    Position pos;
    ASSERT_EQ(SetupFromFen(pos, c.fen, true), FenStatus::OK);
    const auto [depth, leaves] = DeepestWithin(c, 20000);
    EXPECT_EQ(PerftMakeAll(pos, depth), leaves) << c.fen;
  }
}

TEST_F(PerftTest, DepthZeroCountsThePositionItself) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, ""), FenStatus::OK);
  EXPECT_EQ(Perft(pos, 0), 1U);
  EXPECT_EQ(PerftMakeAll(pos, 0), 1U);
}

}  // namespace
