// MakeMove: special moves, and incremental fields equal to their from-scratch values along
// long random games.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "board/position.h"
#include "board_test_util.h"
#include "engine_setup.h"
#include "platform/log.h"
#include "random_move.h"

namespace {

class MakeMoveTest : public testing::Test {
 protected:
  // The tables are built once for the suite, before any position is set up or moved.
  static void SetUpTestSuite() { InitEngineTables(); }
};

// After e2e4 no black pawn stands on d4 or f4, so no capture square is set; after f7f5 the white
// pawn on e5 stands beside f5, so F6 becomes the capture square.
TEST_F(MakeMoveTest, DoubleStepOpensEnPassantOnlyBesideAnEnemyPawn) {
  TestLine line("");
  ASSERT_TRUE(line.Play({"e2e4"}));
  EXPECT_EQ(line.Last().epSquare, 0U);
  EXPECT_EQ(line.Last().key, ComputeKey(line.Last()));
  ASSERT_TRUE(line.Play({"d7d5", "e4e5", "f7f5"}));
  EXPECT_EQ(line.Last().epSquare, Bit(F6));
  EXPECT_EQ(line.Last().key, ComputeKey(line.Last()));
  const int phase = line.Last().phase;
  ASSERT_TRUE(line.Play({"e5f6"}));
  const Position& after = line.Last();
  EXPECT_EQ(after.epSquare, 0U);
  EXPECT_FALSE(after.pieces[BLACK][PAWN] & Bit(F5));
  EXPECT_TRUE(after.pieces[WHITE][PAWN] & Bit(F6));
  // An en passant capture records capturedKind 0 here, and the phase is unchanged because only a
  // pawn left the board.
  EXPECT_EQ(after.capturedKind, 0);
  EXPECT_EQ(after.phase, phase);
  EXPECT_EQ(after.key, ComputeKey(after));
  EXPECT_EQ(after.materialKey, ComputeMaterialKey(after));
}

TEST_F(MakeMoveTest, CastlingMovesTheRookAndEndsBothRights) {
  TestLine line("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(line.Play({"e1g1"}));
  const Position& pos = line.Last();
  EXPECT_TRUE(pos.pieces[WHITE][ROOK] & Bit(F1));
  EXPECT_FALSE(pos.pieces[WHITE][ROOK] & Bit(H1));
  // Castling marks all four squares it touches on rank 1; the black rights are untouched and stay
  // set.
  EXPECT_EQ(pos.castleMask & 0xF0, 0xF0U);  // e1, f1, g1, h1
  EXPECT_FALSE(HasCastleRight(pos, WHITE_OO));
  EXPECT_FALSE(HasCastleRight(pos, WHITE_OOO));
  EXPECT_TRUE(HasCastleRight(pos, BLACK_OO) && HasCastleRight(pos, BLACK_OOO));
  EXPECT_EQ(pos.key, ComputeKey(pos));
}

// Chess960 castling is written as the king taking its own rook; the king ends on the g- or
// c-file and the rook on the f- or d-file, even when they swap squares or one stays put.
TEST_F(MakeMoveTest, Chess960CastlingPutsKingAndRookOnTheirFiles) {
  struct Case {
    const char* fen;
    const char* move;
    Bitboard king;
    Bitboard rook;  // the castling rook's new square
  };
  // Each move is written as the king taking its own rook; the first two cases are the same
  // position castling to either side.
  const Case cases[] = {{"r3k2r/8/8/8/8/8/8/1R2K1R1 w GBkq - 0 1", "e1g1", Bit(G1), Bit(F1)},
                        {"r3k2r/8/8/8/8/8/8/1R2K1R1 w GBkq - 0 1", "e1b1", Bit(C1), Bit(D1)},
                        {"k7/8/8/8/8/8/8/5KR1 w G - 0 1", "f1g1", Bit(G1), Bit(F1)},  // they swap
                        {"k7/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", Bit(G1), Bit(F1)},   // the king stays
                        {"k7/8/8/8/8/8/8/1RK5 w B - 0 1", "c1b1", Bit(C1), Bit(D1)},  // the king stays
                        {"1r2k1r1/8/8/8/8/8/8/R3K2R b KQgb - 0 1", "e8b8", Bit(C8), Bit(D8)}};
  for (const auto& [fen, move, king, rook] : cases) {
    TestLine line(fen, true);
    ASSERT_TRUE(line.Play({move})) << fen << " " << move;
    const Position& pos = line.Last();
    // The side is read from the record before the move, the side that castled.
    const int side = SideToMove(line.records[0]);
    EXPECT_EQ(pos.pieces[side][KING], king) << move;
    EXPECT_TRUE(pos.pieces[side][ROOK] & rook) << move;
    // An unchanged rook count shows that no rook is lost or doubled, even when king and rook swap
    // squares.
    EXPECT_EQ(PopCount(pos.pieces[side][ROOK]), PopCount(line.records[0].pieces[side][ROOK])) << move;
    // Indices 2 * side and 2 * side + 1 are checked as that side's two castling rights.
    EXPECT_FALSE(HasCastleRight(pos, 2 * side) || HasCastleRight(pos, 2 * side + 1)) << move;
    EXPECT_EQ(pos.key, ComputeKey(pos)) << move;
    EXPECT_TRUE(IsConsistent(pos)) << move;
  }
}

TEST_F(MakeMoveTest, CapturingARookOnItsCornerEndsThatRight) {
  TestLine line("r3k2r/8/8/8/8/8/8/Q3K2R w Kkq - 0 1");
  // The queen takes the a8 rook, which ends black's long right while the short right stays.
  ASSERT_TRUE(line.Play({"a1a8"}));
  EXPECT_FALSE(HasCastleRight(line.Last(), BLACK_OOO));
  EXPECT_TRUE(HasCastleRight(line.Last(), BLACK_OO));
  EXPECT_EQ(line.Last().capturedKind, ROOK);
  EXPECT_EQ(line.Last().key, ComputeKey(line.Last()));
}

TEST_F(MakeMoveTest, UnderPromotionWithCapture) {
  TestLine line("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  const int phase = line.Last().phase;
  ASSERT_TRUE(line.Play({"b7a8n"}));
  const Position& pos = line.Last();
  EXPECT_EQ(pos.pieces[WHITE][PAWN], 0U);
  EXPECT_EQ(pos.pieces[WHITE][KNIGHT], Bit(A8));
  EXPECT_EQ(pos.pieces[BLACK][ROOK], 0U);
  EXPECT_EQ(pos.capturedKind, ROOK);
  // Losing the rook and gaining the knight together lower the phase by exactly 2.
  EXPECT_EQ(pos.phase, phase - 2);
  EXPECT_EQ(pos.materialKey, ComputeMaterialKey(pos));
  EXPECT_EQ(pos.pawnKey, ComputePawnKey(pos));
}

TEST_F(MakeMoveTest, NullMoveFlipsTheSideAndClearsEnPassant) {
  TestLine line("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  const Position& before = line.Last();
  ASSERT_EQ(before.epSquare, Bit(E3));
  Position after;
  // Move 0 is the null move; MakeMove returns 1 for it as for a legal move.
  ASSERT_EQ(MakeMove(before, after, 0), 1);
  // ctm is a counter that grows by one per ply rather than a 0/1 flag.
  EXPECT_EQ(after.ctm, before.ctm + 1);
  EXPECT_EQ(after.epSquare, 0U);
  EXPECT_EQ(after.inCheck, 0);
  EXPECT_EQ(after.lastMove, 0);
  EXPECT_EQ(after.movedKind, 0);
  EXPECT_EQ(after.pieces, before.pieces);
  EXPECT_EQ(after.key, ComputeKey(after));
  EXPECT_EQ(after.halfmoveClock, before.halfmoveClock + 1);  // a ply in which nothing irreversible happens
}

TEST_F(MakeMoveTest, ReturningKingsDoNotRegainTheirRightsInTheKey) {
  TestLine walked("");
  // Both kings walk out and back, ending with the same pieces as the direct line, but the rights
  // lost on the way stay lost, so the keys differ.
  ASSERT_TRUE(walked.Play({"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8"}));
  TestLine direct("");
  ASSERT_TRUE(direct.Play({"e2e4", "e7e5"}));
  EXPECT_EQ(walked.Last().pieces, direct.Last().pieces);
  EXPECT_NE(walked.Last().key, direct.Last().key);
  EXPECT_EQ(walked.Last().key, ComputeKey(walked.Last()));
}

TEST_F(MakeMoveTest, AMoveWithNoPieceOnItsOriginChangesNothing) {
  TestLine line("");
  Position next;
  // E4 is empty at the start, so MakeMove returns 0, and the checks below find next's pieces and
  // key equal to the parent's.
  EXPECT_EQ(MakeMove(line.Last(), next, MakeMoveCode(E4, E5, MOVE_NORMAL)), 0);
  EXPECT_EQ(next.pieces, line.Last().pieces);
  EXPECT_EQ(next.key, line.Last().key);
}

TEST_F(MakeMoveTest, PrintBoardWritesTheDiagramToTheLog) {
  const std::string path = testing::TempDir() + "sarvik_print_board.txt";
  // The file is removed first so that the text read back comes only from this test.
  std::remove(path.c_str());
  TestLine line("");
  ASSERT_TRUE(line.Play({"e2e4"}));
  PrintBoard(line.Last());  // no log open: nothing happens
  OpenLog(path);
  PrintBoard(line.Last());
  // Opening an empty path ends logging, so the file is complete before it is read back.
  OpenLog("");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "\n-----[ CTM = 1   INCHECK = 0   last: null e2e4   rights: KQkq]-----\n"
            " r n b q k b n r\n v v v v v v v v\n - - - - - - - -\n - - - - - - - -\n"
            " - - - - ^ - - -\n - - - - - - - -\n ^ ^ ^ ^ - ^ ^ ^\n R N B Q K B N R\n\n");
}

// Random legal games from several starting points: every incremental field equals its
// recomputation. The opening half of the score may only lag by the borrows of its
// subtractions (at most three per move: origin, captured piece, promoted pawn).
TEST_F(MakeMoveTest, IncrementalFieldsEqualRecomputationAlongRandomGames) {
  const char* starts[] = {"", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"};
  // A fixed seed makes the games, and any failure, the same on every run.
  std::mt19937 random(2026);
  int plies = 0;
  for (int game = 0; game < 40; ++game) {
    TestLine line(starts[game % 4]);
    for (int ply = 0; ply < 200; ++ply) {
      const Position& pos = line.Last();
      const Move move = RandomLegalMove(pos, random);
      // RandomLegalMove gives 0 when no legal move exists, which ends the game early.
      if (move == 0) break;
      Position next;
      ASSERT_EQ(MakeMove(pos, next, move), 1);
      // inCheck is set by the test itself from the board, so the FEN round trip below is compared
      // against a known value.
      next.inCheck = SideInCheck(next, SideToMove(next));
      // The side now to move is the side the mover could capture from, so a drop in its piece
      // count means a capture; a capture or a pawn move resets the clock.
      const bool irreversible = next.movedKind == PAWN || PopCount(next.pieces[SideToMove(next)][ALL]) <
                                                              PopCount(pos.pieces[SideToMove(next)][ALL]);
      ASSERT_EQ(next.halfmoveClock, irreversible ? 0 : pos.halfmoveClock + 1);
      line.records.push_back(next);
      ++plies;
      const Position& now = line.Last();
      ASSERT_EQ(now.key, ComputeKey(now));
      ASSERT_EQ(now.pawnKey, ComputePawnKey(now));
      ASSERT_EQ(now.materialKey, ComputeMaterialKey(now));
      ASSERT_EQ(now.phase, ComputePhase(now));
      // The side that just moved must never be left in check.
      ASSERT_FALSE(SideInCheck(now, SideToMove(now) ^ 1));
      const ScorePair fresh = ComputePsqScore(now);
      ASSERT_EQ(EndValue(now.psqScore), EndValue(fresh));
      const int lag = OpenValue(fresh) - OpenValue(now.psqScore);
      ASSERT_GE(lag, 0);
      // The bound grows with the moves played in this game: after 10 moves the opening half may
      // trail by at most 30.
      ASSERT_LE(lag, 3 * (static_cast<int>(line.records.size()) - 1));
      // FEN out and back in gives the same position and key.
      FenText fen;
      PositionToFen(now, fen);
      Position again;
      // Writing the position as FEN and reading it back must rebuild the same pieces, key, check
      // flag and clock.
      ASSERT_EQ(SetupFromFen(again, fen.data()), FenStatus::OK) << fen.data();
      ASSERT_EQ(again.pieces, now.pieces) << fen.data();
      ASSERT_EQ(again.key, now.key) << fen.data();
      ASSERT_EQ(again.inCheck, now.inCheck) << fen.data();
      ASSERT_EQ(again.halfmoveClock, now.halfmoveClock) << fen.data();
    }
  }
  // Over 4000 plies across 40 games, an average above 100 per game, shows that the games ran long
  // enough for the checks to matter.
  EXPECT_GT(plies, 4000);
}

}  // namespace
