// Polyglot book entries: byte order of the fields, and the castling texts.
#include <gtest/gtest.h>

#include <string>

#include "board/board_test_util.h"
#include "engine_setup.h"
#include "shell/book_entry.h"

namespace {

class BookEntryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  static std::string Text(const Position& pos, std::uint16_t move) {
    char text[8];
    BookMoveText(pos, move, text);
    return text;
  }
};

constexpr std::uint16_t BookMove(int from, int to, int promotion = 0) {
  return static_cast<std::uint16_t>(promotion << 12 | from << 6 | to);
}

// Bytes with the top bit set must not sign-extend into the fields before them.
TEST_F(BookEntryTest, FieldsAreBigEndian) {
  const BookEntry high =
      DecodeBookEntry({0xff, 0xfe, 0xfd, 0xfc, 0xfb, 0xfa, 0xf9, 0xf8, 0xf7, 0xf6, 0xf5, 0xf4, 1, 2, 3, 4});
  EXPECT_EQ(high.key, 0xfffefdfcfbfaf9f8ULL);
  EXPECT_EQ(high.move, 0xf7f6);
  EXPECT_EQ(high.weight, 0xf5f4);
  const BookEntry low = DecodeBookEntry({0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0xff, 0xff, 0xff, 0xff});
  EXPECT_EQ(low.key, 1U);
  EXPECT_EQ(low.move, 2);
  EXPECT_EQ(low.weight, 3);
}

TEST_F(BookEntryTest, CastlingBecomesTheKingsStepWhileTheKingIsHome) {
  TestLine home("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq -");
  EXPECT_EQ(Text(home.Last(), BookMove(E1, H1)), "e1g1");
  EXPECT_EQ(Text(home.Last(), BookMove(E1, A1)), "e1c1");
  EXPECT_EQ(Text(home.Last(), BookMove(E8, H8)), "e8g8");
  EXPECT_EQ(Text(home.Last(), BookMove(E8, A8)), "e8c8");
  EXPECT_EQ(Text(home.Last(), BookMove(E2, E4)), "e2e4");
  // Kings away from e1 and e8: the texts stay as written (and so match no move).
  TestLine away("r4k1r/8/8/8/8/8/8/R2K3R w - -");
  EXPECT_EQ(Text(away.Last(), BookMove(E1, H1)), "e1h1");
  EXPECT_EQ(Text(away.Last(), BookMove(E8, A8)), "e8a8");
}

}  // namespace
