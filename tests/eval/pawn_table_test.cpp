// Pawn structure: the conditions behind each term, passed-pawn lists, and the table's cache.
#include <gtest/gtest.h>

#include <random>

#include "board/position.h"
#include "engine_setup.h"
#include "eval/eval.h"
#include "random_move.h"

namespace {

class PawnTableTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  static Position Setup(const char* fen) {
    Position pos;
    EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    return pos;
  }
};

TEST_F(PawnTableTest, StructureTermsCountTheirPawns) {
  // White: a2 and a3 doubled and isolated on a file without black pawns, c4 and d4 side by
  // side, f2 and h2 isolated. Black: b7 and c6 support each other.
  const Position pos = Setup("4k3/1p6/2p5/8/2PP4/P7/P4P1P/4K3 w - -");
  const PawnTerms white = ComputePawnTerms(pos, WHITE);
  EXPECT_EQ(white[PAWN_DOUBLED], DoubledPawn[1]);    // a2 behind a3
  EXPECT_EQ(white[PAWN_ISOLATED], IsolatedPawn[4]);  // a2, a3, f2, h2
  EXPECT_EQ(white[PAWN_EXPOSED], ExposedPawn[4]);    // no black pawn ahead of any of them
  EXPECT_EQ(white[PAWN_PHALANX], PawnPhalanx[2]);    // c4 and d4
  EXPECT_EQ(white[PAWN_ISLANDS], PawnIslandPenalty[0b10100101 | 0b1100]);
  const PawnTerms black = ComputePawnTerms(pos, BLACK);
  EXPECT_EQ(black[PAWN_ISOLATED], 0U);
  EXPECT_EQ(black[PAWN_DOUBLED], 0U);
}

TEST_F(PawnTableTest, BackwardPawnNeedsAGuardedStopSquareAndNoSupport) {
  // d3 cannot be defended by c- or e-pawns (both ahead) and e5's pawn guards d4.
  const Position pos = Setup("4k3/8/8/4p3/2P1P3/3P4/8/4K3 w - -");
  EXPECT_EQ(ComputePawnTerms(pos, WHITE)[PAWN_BACKWARD], BackwardPawn[1]);
  const Position supported = Setup("4k3/8/8/4p3/2P1P3/3P4/2P5/4K3 w - -");
  EXPECT_EQ(ComputePawnTerms(supported, WHITE)[PAWN_BACKWARD], 0U);
}

TEST_F(PawnTableTest, PassedPawnsAreListedInOrderFound) {
  const Position pos = Setup("4k3/1p4P1/8/3P4/8/p7/5P2/4K3 w - -");
  const PawnEntry entry = ComputePawnEntry(pos);
  EXPECT_EQ(entry.passed[WHITE][0], F2);
  EXPECT_EQ(entry.passed[WHITE][1], D5);
  EXPECT_EQ(entry.passed[WHITE][2], G7);
  EXPECT_EQ(entry.passed[WHITE][3], 0);
  EXPECT_EQ(entry.passed[BLACK][0], A3);
  EXPECT_EQ(entry.passed[BLACK][1], B7);  // no white pawn ahead of it on files a to c
  EXPECT_EQ(entry.passed[BLACK][2], 0);
}

TEST_F(PawnTableTest, EightPassedPawnsFillTheList) {
  const Position pos = Setup("4k3/8/8/8/8/8/PPPPPPPP/4K3 w - -");
  const PawnEntry entry = ComputePawnEntry(pos);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(entry.passed[WHITE][i], A2 + i);
}

TEST_F(PawnTableTest, KingShelterAndStormFollowThePawnsInFront) {
  const Position castled = Setup("6k1/5ppp/8/8/8/8/5PPP/6K1 w - -");
  const Position exposed = Setup("6k1/5ppp/8/8/8/8/8/6K1 w - -");
  const PawnTerms a = ComputePawnTerms(castled, WHITE);
  const PawnTerms b = ComputePawnTerms(exposed, WHITE);
  EXPECT_EQ(OpenValue(a[PAWN_SHELTER]), 3 * 270);
  EXPECT_EQ(b[PAWN_SHELTER], 0U);
  // White has no pawn on the files towards Black's king: 60 per half-open file.
  EXPECT_EQ(OpenValue(ComputePawnTerms(exposed, WHITE)[PAWN_STORM]), 3 * 60);
  // Black's king is sheltered by three pawns: nothing for White's shelter count; no pawn in
  // front of White's king gives Black 180.
  EXPECT_EQ(a[PAWN_SHELTER_COUNT], ShelterCount[3]);
  EXPECT_EQ(ComputePawnTerms(exposed, BLACK)[PAWN_SHELTER_COUNT], ShelterCount[0]);
}

// Along random games the table returns what a fresh computation gives, and its counters run.
TEST_F(PawnTableTest, TableEntriesEqualFreshComputation) {
  ClearPawnTable();
  std::mt19937 random(5);
  const std::uint64_t probes = evalCaches->pawnProbes;
  const std::uint64_t hits = evalCaches->pawnHits;
  int calls = 0;
  for (int game = 0; game < 20; ++game) {
    Position line[300];
    ASSERT_EQ(SetupFromFen(line[0], ""), FenStatus::OK);
    for (int ply = 0; ply + 1 < 300; ++ply) {
      for (int again = 0; again < 2; ++again) {
        const PawnEntry& entry = EvaluatePawns(line[ply]);
        const PawnEntry fresh = ComputePawnEntry(line[ply]);
        ASSERT_EQ(entry.score, fresh.score);
        ASSERT_EQ(entry.passed, fresh.passed);
        ASSERT_EQ(entry.keyLow, fresh.keyLow);
        ++calls;
      }
      const Move move = RandomLegalMove(line[ply], random);
      if (move == 0) break;
      MakeMove(line[ply], line[ply + 1], move);
    }
  }
  EXPECT_EQ(evalCaches->pawnProbes - probes, static_cast<std::uint64_t>(calls));
  EXPECT_GE(evalCaches->pawnHits - hits, static_cast<std::uint64_t>(calls / 2));  // every second call repeats
}

TEST_F(PawnTableTest, PawnlessPositionsStillFillAnEntry) {
  const Position pos = Setup("4k3/8/8/8/8/8/8/R3K3 w - -");
  ClearPawnTable();
  const std::uint64_t hits = evalCaches->pawnHits;
  EvaluatePawns(pos);
  EvaluatePawns(pos);
  EXPECT_EQ(evalCaches->pawnHits, hits + 1);
}

}  // namespace
