// The KPK and KBNK evaluators: their scores, signs, board normalisation and the corner drive.
#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "engine_setup.h"
#include "eval/eval.h"
#include "piece_placement.h"

namespace {

class SpecialEndingsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitEngineTables();
    BuildKpkBitbase();
  }

  static int Score(SpecialEvaluator evaluator, const Placement& placement) {
    Position pos;
    const std::string fen = PlacementFen(placement);
    EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    return evaluator(pos);
  }
};

TEST_F(SpecialEndingsTest, KpkWinIsWorthMoreTheFurtherThePawnHasAdvanced) {
  // The defender on h5 is too far from every pawn on the b-file.
  const int expected[] = {466, 482, 498, 514, 530, 546};  // pawn on ranks 2..7
  for (int rank = 1; rank <= 6; ++rank) {
    const Placement placement = {{{MakeSquare(1, rank), 'P'}, {A1, 'K'}, {H5, 'k'}}, true};
    EXPECT_EQ(Score(EvaluateKpk, placement), expected[rank - 1]) << PlacementFen(placement);
    EXPECT_EQ(Score(EvaluateKpk, ColourMirror(placement)), -expected[rank - 1]) << PlacementFen(placement);
  }
}

TEST_F(SpecialEndingsTest, KpkDrawKeepsAThreeCentipawnEdgeForThePawnsSide) {
  const Placement rookPawn = {{{H5, 'P'}, {G6, 'K'}, {H8, 'k'}}, true};
  EXPECT_EQ(Score(EvaluateKpk, rookPawn), 3);
  EXPECT_EQ(Score(EvaluateKpk, ColourMirror(rookPawn)), -3);
}

// The bitbase holds only White pawns on files a-d: every other placement must reach the
// same entry as its mirror image. The evaluator reads only the piece sets and the side to move.
TEST_F(SpecialEndingsTest, KpkNormalisationAgreesForEveryPlacement) {
  const auto make = [](int pawnSide, int pawn, int strongKing, int weakKing, int sideToMove) {
    Position pos{};
    pos.pieces[pawnSide][PAWN] = Bit(pawn);
    pos.pieces[pawnSide][KING] = Bit(strongKing);
    pos.pieces[pawnSide ^ 1][KING] = Bit(weakKing);
    pos.ctm = sideToMove;
    return pos;
  };
  int wins = 0;
  for (int pawn = A2; pawn <= H7; ++pawn)
    for (int strongKing = 0; strongKing < 64; ++strongKing)
      for (int weakKing = 0; weakKing < 64; ++weakKing)
        for (const int side : {WHITE, BLACK}) {
          if (strongKing == weakKing || pawn == strongKing || pawn == weakKing) continue;
          const int score = EvaluateKpk(make(WHITE, pawn, strongKing, weakKing, side));
          wins += score > 3;
          ASSERT_EQ(EvaluateKpk(make(WHITE, pawn ^ 7, strongKing ^ 7, weakKing ^ 7, side)), score)
              << pawn << " " << strongKing << " " << weakKing << " " << side;
          ASSERT_EQ(EvaluateKpk(make(BLACK, pawn ^ 56, strongKing ^ 56, weakKing ^ 56, side ^ 1)), -score)
              << pawn << " " << strongKing << " " << weakKing << " " << side;
        }
  EXPECT_GT(wins, 0);
}

TEST_F(SpecialEndingsTest, KbnkWorkedExample) {
  // Dark-squared bishop on c1; Black, in check from the knight, is to move.
  const Placement placement = {{{B3, 'K'}, {C2, 'N'}, {C1, 'B'}, {A1, 'k'}}, false};
  EXPECT_EQ(Score(EvaluateKbnk, placement), 388);
  EXPECT_EQ(Score(EvaluateKbnk, ColourMirror(placement)), -388);
}

TEST_F(SpecialEndingsTest, KbnkRisesAsTheKingIsDrivenToTheBishopsCorner) {
  // The defender walks d4-c3-b2-a1 with the attacking king and knight keeping their distance.
  for (const bool lightBishop : {false, true}) {
    int previous = -100000;
    for (int step = 3; step >= 0; --step) {
      Placement placement = {{{MakeSquare(step, step), 'k'},
                              {MakeSquare(step + 2, step), 'K'},
                              {MakeSquare(step + 1, step + 2), 'N'},
                              {H8, 'B'}},
                             false};
      // Reversing the files takes the bishop to a8 and the walk to h1, both light.
      if (lightBishop) placement = FileMirror(placement);
      const int score = Score(EvaluateKbnk, placement);
      EXPECT_GT(score, previous) << PlacementFen(placement);
      EXPECT_EQ(Score(EvaluateKbnk, ColourMirror(placement)), -score) << PlacementFen(placement);
      previous = score;
    }
  }
}

TEST_F(SpecialEndingsTest, KbnkScoresTheBishopsCornersAboveTheOthers) {
  for (const int bishop : {E5, D5}) {  // dark, light
    int scores[4];
    const int flips[4] = {0, 63, 56, 7};  // corners a1, h8, a8, h1
    for (int i = 0; i < 4; ++i) {
      const Placement placement = {{{A1 ^ flips[i], 'k'}, {C1 ^ flips[i], 'K'}, {B3 ^ flips[i], 'N'}, {bishop, 'B'}},
                                   false};
      scores[i] = Score(EvaluateKbnk, placement);
    }
    // Both corners of a colour score alike (the pieces stand alike about them).
    EXPECT_EQ(scores[0], scores[1]) << bishop;
    EXPECT_EQ(scores[2], scores[3]) << bishop;
    if (bishop == E5) {
      EXPECT_GT(scores[0], scores[2]);
    } else {
      EXPECT_GT(scores[2], scores[0]);
    }
  }
}

}  // namespace
