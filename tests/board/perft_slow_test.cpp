// Deep perft over both EPD files, to the deepest listed depth that fits a few minutes.
#include <gtest/gtest.h>

#include "board/perft.h"
#include "board/position.h"
#include "engine_setup.h"
#include "perft_suite.h"

namespace {

void RunDeep(const std::string& file, std::uint64_t maxLeaves) {
  InitEngineTables();
  for (const PerftCase& c : LoadPerftSuite(TestDataPath(file))) {
    Position pos;
    ASSERT_EQ(SetupFromFen(pos, c.fen), FenStatus::OK) << c.fen;
    const auto [depth, leaves] = DeepestWithin(c, maxLeaves);
    EXPECT_EQ(Perft(pos, depth), leaves) << c.fen << " depth " << depth;
  }
}

TEST(PerftSlowTest, StandardPositionsDeep) { RunDeep("perft/standard.epd", 10000000000); }

TEST(PerftSlowTest, SuiteDeep) { RunDeep("perft/suite.epd", 1000000000); }

}  // namespace
