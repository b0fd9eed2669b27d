// Passed-pawn tables by relative rank.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "halves.h"

namespace {

TEST(PassedPawnTables, ListedValuesAndRankShapes) {
  // Base values are listed per relative rank index 0 to 8, one pair for each.
  const std::pair<int, int> base[] = {{0, 35},    {0, 70},      {90, 175},    {270, 350},  {540, 595},
                                      {900, 910}, {1350, 1295}, {1890, 1750}, {2520, 2275}};
  const std::pair<int, int> pathWeights[] = {{10, 60}, {9, 54}, {8, 48}, {5, 30}};
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(Halves(PassedPawnBase[r]), base[r]) << "rank " << r;
    // Supported bonus rises 20 and 40 per rank above 1, so index 0 gives (-20, -40) and index 6
    // gives (100, 200).
    EXPECT_EQ(Halves(PassedPawnSupported[r]), std::pair(20 * (r - 1), 40 * (r - 1))) << "rank " << r;
    // For example index 3 gives (6, 24).
    EXPECT_EQ(Halves(PassedPawnStopEmpty[r]), std::pair(r * (r - 1), 4 * r * (r - 1))) << "rank " << r;
    for (int path = 0; path < 4; ++path)
      EXPECT_EQ(Halves(PassedPawnPath[path][r]),
                std::pair(pathWeights[path].first * r * (r - 1), pathWeights[path].second * r * (r - 1)))
          << "class " << path << " rank " << r;
  }
  // A fixed cell beside the formula: 10·6·5 = 300 and 60·6·5 = 1800.
  EXPECT_EQ(Halves(PassedPawnPath[0][6]), std::pair(300, 1800));
}

}  // namespace
