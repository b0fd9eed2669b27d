// Deep perft over both EPD files, to the deepest listed depths that fit a few minutes.
#include <gtest/gtest.h>

#include "perft_suite.h"

namespace {

TEST(PerftSlowTest, StandardPositionsDeep) { ExpectPerftCounts("perft/standard.epd", 10000000000); }

TEST(PerftSlowTest, SuiteDeep) { ExpectPerftCounts("perft/suite.epd", 1000000000); }

}  // namespace
