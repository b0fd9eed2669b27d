// Pawn-structure tables: islands by file mask, king shelter and pawn storm.
#include <gtest/gtest.h>

#include "eval/eval.h"
#include "halves.h"

namespace {

TEST(PawnStructureTables, EveryFileMaskPaysForIslandsBeyondTheFirst) {
  // Bit f of the mask is file f, with a as bit 0; a, c, f and h form four islands, so three extra
  // cost 3·(-30, -60).
  EXPECT_EQ(Halves(PawnIslandPenalty[0b10100101]), std::pair(-90, -180));  // files a, c, f, h
  for (int mask = 0; mask < 256; ++mask) {
    int islands = 0;
    for (int file = 0; file < 8; ++file)
      if ((mask >> file & 1) && (file == 0 || !(mask >> (file - 1) & 1))) ++islands;
    // An empty mask and a single island both cost nothing.
    const int extra = islands > 1 ? islands - 1 : 0;
    EXPECT_EQ(Halves(PawnIslandPenalty[mask]), std::pair(-30 * extra, -60 * extra)) << "mask " << mask;
  }
}

// Every end half must be zero.
TEST(PawnStructureTables, ShelterAndStormAreOpeningOnly) {
  const int shelter[] = {0, 270, 220, 100, 50, 0, 0, 0};
  const int storm[] = {60, 0, 0, 60, 130, 450, 0, 0};
  // Shelter count falls by 60 per step, crossing zero at index 3.
  const int count[] = {180, 120, 60, 0, -60, -120, -180, -240};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Halves(KingShelter[i]), std::pair(shelter[i], 0)) << i;
    EXPECT_EQ(Halves(PawnStorm[i]), std::pair(storm[i], 0)) << i;
    EXPECT_EQ(Halves(ShelterCount[i]), std::pair(count[i], 0)) << i;
  }
}

}  // namespace
