// Deep perft over the EPD files, to the deepest listed depths that fit a few minutes.
#include <gtest/gtest.h>

#include "perft_suite.h"

namespace {

TEST(PerftSlowTest, StandardPositionsDeep) { ExpectPerftCounts("perft/standard.epd", 10000000000); }

TEST(PerftSlowTest, SuiteDeep) { ExpectPerftCounts("perft/suite.epd", 1000000000); }

// Every listed depth of the Chess960 positions.
TEST(PerftSlowTest, Chess960Deep) { ExpectPerftCounts("perft/chess960.epd", 100000000000, true); }

}  // namespace
