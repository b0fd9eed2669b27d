// Move generation order, castling conditions, attacked squares and move text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/position.h"
#include "board_test_util.h"
#include "engine_setup.h"

namespace {

// Fixture whose helpers turn a FEN position into the generator's move list as text, kept in
// generation order so tests can check both membership and order.
class MoveGenTest : public testing::Test {
 protected:
  // Runs once before the suite's tests, because generation reads the tables that InitEngineTables
  // fills.
  static void SetUpTestSuite() { InitEngineTables(); }
  static std::vector<std::string> MoveTexts(std::string_view fen) {
    Position pos;
    // EXPECT rather than ASSERT, since gtest's fatal assertions only work in functions returning
    // void; a bad FEN is reported and generation still runs.
    EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    Move list[MAX_MOVES];
    const int count = GenerateAll(pos, list);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      // Eight bytes hold the longest text, a promotion such as e7e8b, plus its terminator.
      char text[8];
      MoveToText(list[i], text);
      texts.emplace_back(text);
    }
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& move) {
    return std::find(texts.begin(), texts.end(), move) != texts.end();
  }
};

TEST_F(MoveGenTest, StartPositionOrder) {
  const std::vector<std::string> expected = {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3",
                                             "h2h3", "b1a3", "b1c3", "g1f3", "g1h3", "a2a4", "b2b4",
                                             "c2c4", "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"};
  // The empty FEN sets up the start position, where single pushes from file a to h come first,
  // then knight moves, then double steps.
  EXPECT_EQ(MoveTexts(""), expected);
}

TEST_F(MoveGenTest, PromotionPushesComeFirstThenCaptures) {
  const auto texts = MoveTexts("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  // For each promotion square the order is queen, knight, rook, bishop, and the push comes before
  // the capture.
  const std::vector<std::string> first(texts.begin(), texts.begin() + 8);
  EXPECT_EQ(first, (std::vector<std::string>{"b7b8q", "b7b8n", "b7b8r", "b7b8b", "b7a8q", "b7a8n", "b7a8r", "b7a8b"}));
}

TEST_F(MoveGenTest, EnPassantHasItsOwnKind) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1"), FenStatus::OK);
  Move list[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  // Counts the moves tagged as en passant; the d5 pawn has exactly one, onto e6.
  int enPassant = 0;
  for (int i = 0; i < count; ++i)
    if (MoveKindOf(list[i]) == MOVE_EN_PASSANT) {
      ++enPassant;
      EXPECT_EQ(list[i], MakeMoveCode(D5, E6, MOVE_EN_PASSANT));
    }
  EXPECT_EQ(enPassant, 1);
}

TEST_F(MoveGenTest, CastlingNeedsRightsEmptySquaresAndASafePath) {
  const char* base = "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1";
  auto texts = MoveTexts(base);
  EXPECT_TRUE(Has(texts, "e1g1"));
  EXPECT_TRUE(Has(texts, "e1c1"));
  // A bishop on b4 attacks e1: no castling at all.
  texts = MoveTexts("4k3/8/8/8/1b6/8/8/R3K2R w KQ - 0 1");
  EXPECT_FALSE(Has(texts, "e1g1"));
  EXPECT_FALSE(Has(texts, "e1c1"));
  // A bishop on a6 attacks f1: only the king side goes.
  texts = MoveTexts("4k3/8/b7/8/8/8/8/R3K2R w KQ - 0 1");
  EXPECT_FALSE(Has(texts, "e1g1"));
  EXPECT_TRUE(Has(texts, "e1c1"));
  // b1 attacked does not matter; b1 occupied does.
  EXPECT_TRUE(Has(MoveTexts("1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1"), "e1c1"));
  EXPECT_FALSE(Has(MoveTexts("4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1"), "e1c1"));
  // The a2 rook attacks the a1 rook but no square the king crosses, so queen-side castling stays.
  EXPECT_TRUE(Has(MoveTexts("4k3/8/8/8/8/8/r7/R3K2R w KQ - 0 1"), "e1c1"));
  // Black's castling moves.
  texts = MoveTexts("r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1");
  EXPECT_TRUE(Has(texts, "e8g8"));
  EXPECT_TRUE(Has(texts, "e8c8"));
}

TEST_F(MoveGenTest, AttackedSquaresOfTheStartPosition) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, ""), FenStatus::OK);
  const Bitboard white = AttackedBy(pos, WHITE);
  EXPECT_EQ(white & 0x0000000000FF0000ULL, 0x0000000000FF0000ULL);
  EXPECT_EQ(white & 0xFFFFFFFFFF000000ULL, 0U);
  EXPECT_EQ(AttackedBy(pos, BLACK) & 0x0000FF0000000000ULL, 0x0000FF0000000000ULL);
}

// The single-square test agrees with the attacked set on every empty square and king square.
TEST_F(MoveGenTest, SquareAttackedAgreesWithAttackedBy) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), FenStatus::OK);
  // Index 0 of each side's piece array serves as that side's whole occupancy.
  const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
  for (int side = 0; side < 2; ++side) {
    const Bitboard attacked = AttackedBy(pos, side);
    for (int s = 0; s < 64; ++s)
      if (!(pos.pieces[side][0] & Bit(s))) {
        EXPECT_EQ(SquareAttacked(pos, s, side, occ), (attacked & Bit(s)) != 0) << s;
      }
  }
}

TEST_F(MoveGenTest, MoveTextRoundTrips) {
  char text[8];
  // The zero move prints as null.
  MoveToText(0, text);
  EXPECT_STREQ(text, "null");
  MoveToText(WHITE_CASTLE_KING_SIDE, text);
  EXPECT_STREQ(text, "e1g1");
  MoveToText(0x7000 | (52 << 6) | 60, text);
  EXPECT_STREQ(text, "e7e8b");
  // Bits above the low sixteen do not show in the text.
  MoveToText(0x75300000 | 0x131C, text);
  EXPECT_STREQ(text, "e2e4");
}

TEST_F(MoveGenTest, TextToMoveAcceptsOnlyLegalMoves) {
  TestLine line("");
  // Upper-case squares are accepted.
  EXPECT_TRUE(line.Play({"E2E4"}));
  EXPECT_FALSE(line.Play({"e7e4"}));
  TestLine promotion("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  // A push to the last rank needs a promotion letter, which may be upper case.
  EXPECT_FALSE(promotion.Play({"b7b8"}));
  EXPECT_TRUE(promotion.Play({"b7b8Q"}));
  EXPECT_EQ(promotion.Last().pieces[WHITE][QUEEN], Bit(B8));
  // The new queen on b8 checks along the eighth rank, so the resulting position has inCheck set to
  // 1.
  EXPECT_EQ(promotion.Last().inCheck, 1);
  // A pinned piece may not move off the pin line.
  TestLine pinned("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  EXPECT_FALSE(pinned.Play({"e2c3"}));
  // The refused move adds no record, leaving only the starting one.
  EXPECT_EQ(pinned.records.size(), 1U);
  // Castling only while it is generated.
  TestLine castle("4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  // The FEN grants no castling rights, so e1g1 is refused even though f1 and g1 are empty.
  EXPECT_FALSE(castle.Play({"e1g1"}));
}

}  // namespace
