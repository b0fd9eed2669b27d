// Static exchange and square threat values, worked by hand from the exchange rules.
#include <gtest/gtest.h>

#include <random>

#include "engine_setup.h"
#include "random_move.h"
#include "search/search.h"

namespace {

class StaticExchangeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  static Position Setup(const char* fen) {
    Position pos{};
    EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    return pos;
  }
  static int Exchange(const char* fen, int from, int to, int otherSide = 0) {
    return StaticExchange(Setup(fen), MakeMoveCode(from, to, MOVE_NORMAL), otherSide);
  }
};

TEST_F(StaticExchangeTest, WorkedCaptures) {
  EXPECT_EQ(Exchange("4k3/8/2p5/3p4/8/8/8/3QK3 w - -", D1, D5), 1 - 9);  // queen lost to a pawn
  EXPECT_EQ(Exchange("4k3/8/8/3p4/8/8/8/3QK3 w - -", D1, D5), 1);        // undefended
  // Knight f6 recaptures, bishop b3 takes it back, and black stops there.
  EXPECT_EQ(Exchange("7k/8/5n2/3p4/8/1B6/8/K2R4 w - -", D1, D5), 1 - 5 + 3);
  // Pawn takes a queen defended by a rook: the rook would only win back a pawn.
  EXPECT_EQ(Exchange("3r3k/8/8/3q4/4P3/8/8/K7 w - -", E4, D5), 9 - 1);
  EXPECT_EQ(Exchange("4k3/8/8/8/8/2p5/3p4/4K3 w - -", E1, D2), 1 - 999);  // king into a defended pawn
  // A pawn steps to d4 between two rooks and two queens; each queen that recaptures
  // counts 10, so black comes out a pawn ahead (it would be even at 9).
  EXPECT_EQ(Exchange("3r2k1/8/8/8/Q6r/3P4/8/QK6 w - -", D3, D4), -1);
}

TEST_F(StaticExchangeTest, OnlyTheLowestSliderOfAKindCountsAndOnlyWhenUnblocked) {
  // Bishop b3 is blocked by c4 and hides the free bishop g8, so nothing recaptures the knight.
  EXPECT_EQ(Exchange("6Bk/8/5n2/3p4/2p5/1B6/8/K2R4 w - -", D1, D5), 1 - 5);
  EXPECT_EQ(Exchange("6Bk/8/5n2/3p4/8/1B6/8/K2R4 w - -", D1, D5), 1 - 5 + 3);
  // Rook d1 sees d5 once the capturing rook has left d2 ...
  EXPECT_EQ(Exchange("3r3k/8/8/3p4/8/8/3R4/K2R4 w - -", D2, D5), 1);
  EXPECT_EQ(Exchange("3r3k/8/8/3p4/8/8/3R4/K7 w - -", D2, D5), 1 - 5);
  // ... but not through a knight that cannot join.
  EXPECT_EQ(Exchange("3r3k/8/8/R2p4/8/3N4/8/K2R4 w - -", A5, D5), 1 - 5);
}

// Rook d8 is blocked by queen d7 until the queen has recaptured; the exchange then settles at
// white's standing after QxR, since black's best (not recapturing) already beats the rest.
TEST_F(StaticExchangeTest, AttackersAreGatheredOnceAndSettleEarly) {
  EXPECT_EQ(Exchange("3r3k/3q4/8/3p4/8/1B6/3R4/K7 w - -", D2, D5), 1 - 5);
  EXPECT_EQ(Exchange("7k/3q4/8/3p4/8/1B6/3R4/K7 w - -", D2, D5), 1);
  // A tie settles too: after pawn, rook, queen, rook and queen have taken on d4, white stands
  // at 0 and black's best is 0, so white keeps the -1 it could have stopped at after exd4.
  EXPECT_EQ(Exchange("6k1/q7/8/4p3/q6R/3P4/8/3R3K w - -", D3, D4), -1);
}

TEST_F(StaticExchangeTest, OtherSideJudgesTheMoveOfTheSideNotToMove) {
  EXPECT_EQ(Exchange("4k3/8/2p5/3p4/8/8/8/3QK3 b - -", D1, D5, 1), 1 - 9);
  EXPECT_EQ(Exchange("4k3/8/8/3q4/4P3/5P2/8/4K3 b - -", D5, E4), 1 - 9);
  EXPECT_EQ(Exchange("4k3/8/8/3q4/4P3/5P2/8/4K3 b - -", E4, D5, 1), 9);
}

TEST_F(StaticExchangeTest, SquareThreatValuesThePieceAtStakeOnItsOwnScale) {
  EXPECT_EQ(SquareThreat(Setup("4k3/8/8/8/3R4/8/8/4K3 w - -"), D4), 0);
  EXPECT_EQ(SquareThreat(Setup("4k3/8/8/2p5/3Q4/8/8/4K3 w - -"), D4), -19);
  EXPECT_EQ(SquareThreat(Setup("4k3/8/8/2p5/3N4/8/8/4K3 w - -"), D4), -6);
  EXPECT_EQ(SquareThreat(Setup("4k3/8/8/2p5/3N4/8/1B6/4K3 w - -"), D4), -6 + 1);
  EXPECT_EQ(SquareThreat(Setup("4k3/8/8/3n4/2P5/8/8/4K3 b - -"), D5), -6);   // black to move
  EXPECT_EQ(SquareThreat(Setup("4k3/8/8/8/3R4/2P5/1b6/4K3 w - -"), D4), 0);  // bishop blocked by c3
  // The rook at stake counts 10, its recapturer 3 as a capturing knight: -10 + 3.
  EXPECT_EQ(SquareThreat(Setup("4k3/8/8/8/3R4/4Pn2/8/7K w - -"), D4), -10 + 3);
  // A queen at stake counts 19 but 10 once it has captured.
  EXPECT_EQ(SquareThreat(Setup("3qk3/8/8/8/3Q4/8/8/3RK3 w - -"), D4), -19 + 10);
}

// The quick answer skips the loop only where it cannot matter; along random games it must
// agree with the loop on every pseudo-legal move, captures of every kind included.
TEST_F(StaticExchangeTest, LosesExchangeAgreesWithTheLoop) {
  std::mt19937 random(7);
  int captures = 0;
  for (int game = 0; game < 40; ++game) {
    Position positions[201];
    positions[0] = Setup("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -");
    for (int ply = 0; ply < 200; ++ply) {
      const Position& pos = positions[ply];
      Move list[MAX_MOVES];
      const int count = GenerateAll(pos, list);
      for (int i = 0; i < count; ++i) {
        if (MoveKindOf(list[i]) > MOVE_DOUBLE_STEP) continue;
        captures += (pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(MoveTo(list[i]))) != 0;
        if (LosesExchange(pos, list[i]) != (StaticExchange(pos, list[i], 0) < 0)) {
          FenText fen;
          PositionToFen(pos, fen);
          FAIL() << fen.data() << " move " << list[i];
        }
      }
      const Move move = RandomLegalMove(pos, random);
      if (!move) break;
      MakeMove(pos, positions[ply + 1], move);
    }
  }
  EXPECT_GT(captures, 10000);
}

}  // namespace
