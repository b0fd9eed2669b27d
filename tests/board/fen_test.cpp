// FEN set-up: what it accepts, what it rejects, what it normalises, and the keys it sets.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "board/position.h"
#include "engine_setup.h"

namespace {

class FenTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  static std::string RoundTrip(std::string_view fen, bool chess960 = false) {
    Position pos;
    EXPECT_EQ(SetupFromFen(pos, fen, chess960), FenStatus::OK) << fen;
    FenText text;
    PositionToFen(pos, text);
    return text.data();
  }
};

TEST_F(FenTest, EmptyTextIsTheStartPosition) {
  Position empty;
  Position start;
  ASSERT_EQ(SetupFromFen(empty, ""), FenStatus::OK);
  ASSERT_EQ(SetupFromFen(start, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), FenStatus::OK);
  EXPECT_EQ(empty.pieces, start.pieces);
  EXPECT_EQ(empty.key, start.key);
  EXPECT_EQ(start.ctm, 0);
  EXPECT_EQ(start.castleMask, 0x6E0000000000006EULL);
  EXPECT_EQ(start.epSquare, 0U);
  EXPECT_EQ(start.lastMove, 0);
  EXPECT_EQ(start.phase, 24);
  EXPECT_EQ(start.parent, nullptr);
  EXPECT_EQ(start.psqScore, ComputePsqScore(start));
  EXPECT_EQ(OpenValue(start.psqScore), 0);  // symmetric position
}

TEST_F(FenTest, KeysFollowTheirDefinitions) {
  // The first two numbers drawn after seeding with 1027 make the white-to-move key.
  std::mt19937 random(1027);
  const std::uint64_t high = random();
  EXPECT_EQ(ZobristPiece[0][0][0], (high << 32) | random());
  EXPECT_EQ(ZobristPawnKing[0][KNIGHT][B1], 0U);
  EXPECT_NE(ZobristPawnKing[0][KING][E1], 0U);
  // The castling term of the standard game's squares, by the squares touched.
  const auto term = [](Bitboard touched) {
    Position standard{};
    standard.castleKing = STANDARD_CASTLE_KING;
    standard.castleRook = STANDARD_CASTLE_ROOK;
    standard.castleMask = touched;
    return CastleTerm(standard);
  };
  EXPECT_EQ(term(0x6E0000000000006EULL), 0U);
  EXPECT_EQ(term(0xFF000000000000FFULL), 0x8100000000000081ULL * 0x1155D399ULL);
  // One touched square of a right is enough to lose it in the key.
  EXPECT_EQ(term(Bit(H1)), 0x80ULL * 0x1155D399ULL);
  EXPECT_EQ(term(Bit(E1)), 0x81ULL * 0x1155D399ULL);
  EXPECT_EQ(term(Bit(A8)), 0x0100000000000000ULL * 0x1155D399ULL);
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/8/4K2R w - - 0 1"), FenStatus::OK);
  EXPECT_EQ(pos.castleMask, 0xFF000000000000FFULL);
  EXPECT_EQ(pos.key, ComputeKey(pos));
}

TEST_F(FenTest, BoardIsReadFromA8TowardsH1) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "8/8/8/8/8/8/8/4K2k w - -"), FenStatus::OK);
  EXPECT_EQ(pos.pieces[WHITE][KING], Bit(E1));
  EXPECT_EQ(pos.pieces[BLACK][KING], Bit(H1));
}

TEST_F(FenTest, ShortFensAreCompletedWithDashes) {
  EXPECT_EQ(RoundTrip("4k3/8/8/8/8/8/8/4K3 w"), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(RoundTrip("4k3/8/8/8/8/8/8/4K3 b -"), "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
  EXPECT_EQ(RoundTrip("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
}

// The halfmove clock is read as given; a missing or unreadable field is 0, and counts beyond
// any game are capped so that moves made from the position cannot overflow it.
TEST_F(FenTest, HalfmoveClockIsReadAndWritten) {
  EXPECT_EQ(RoundTrip("4k3/8/8/8/8/8/8/4K2R w K - 37 60"), "4k3/8/8/8/8/8/8/4K2R w K - 37 1");
  const std::pair<const char*, int> cases[] = {{"4k3/8/8/8/8/8/8/4K3 w - -", 0},
                                               {"4k3/8/8/8/8/8/8/4K3 w - - 99", 99},
                                               {"4k3/8/8/8/8/8/8/4K3 w - - x 1", 0},
                                               {"4k3/8/8/8/8/8/8/4K3 w - - -4 1", 0},
                                               {"4k3/8/8/8/8/8/8/4K3 w - - 12a 1", 0},
                                               {"4k3/8/8/8/8/8/8/4K3 w - - 123456 1", 9999},
                                               {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999999 1", 9999}};
  for (const auto& [fen, clock] : cases) {
    Position pos;
    ASSERT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    EXPECT_EQ(pos.halfmoveClock, clock) << fen;
  }
  // A clock moved past the cap is written capped, so that writing what was read is stable.
  Position capped, next;
  ASSERT_EQ(SetupFromFen(capped, "1r2k3/P7/8/8/8/8/7r/4K1N1 w - - 9999 1"), FenStatus::OK);
  ASSERT_TRUE(TextToMove(capped, next, "g1e2"));
  FenText fen;
  PositionToFen(next, fen);
  EXPECT_EQ(std::string(fen.data()), "1r2k3/P7/8/8/8/8/4N2r/4K3 b - - 9999 1");
}

TEST_F(FenTest, InvalidFensAreRejectedAndLeaveTheRecordUntouched) {
  const std::pair<const char*, FenStatus> cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w - -", FenStatus::BAD_PLACEMENT},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w - -", FenStatus::BAD_PLACEMENT},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w - -", FenStatus::BAD_PLACEMENT},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w - -", FenStatus::BAD_PLACEMENT},
      {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", FenStatus::BAD_PLACEMENT},
      {"9/8/8/8/8/8/8/8 w - -", FenStatus::BAD_PLACEMENT},
      {"4k3/8/8/8/8/8/8/4K3 W - -", FenStatus::BAD_SIDE},
      {"4k3/8/8/8/8/8/8/4K3", FenStatus::BAD_SIDE},
      {"8/8/8/8/8/8/8/4K3 w - -", FenStatus::BAD_KINGS},
      {"4k3/8/8/8/8/8/8/4KK2 w - -", FenStatus::BAD_KINGS},
      {"4k3/8/8/8/8/8/8/P3K3 w - -", FenStatus::PAWN_ON_BACK_RANK},
      {"p3k3/8/8/8/8/8/8/4K3 w - -", FenStatus::PAWN_ON_BACK_RANK},
      {"4k3/pppppppp/p7/8/8/8/8/4K3 w - -", FenStatus::TOO_MANY_PIECES},
      {"QQQQQQQQ/QQk5/8/8/8/8/8/4K3 b - -", FenStatus::TOO_MANY_PIECES},
      {"4k3/8/8/8/8/8/PPPPPPPP/NNNK4 w - -", FenStatus::TOO_MANY_PIECES},
      {"4k3/8/8/8/8/8/8/4K2R b - -", FenStatus::OK},
      {"4k2R/8/8/8/8/8/8/4K3 w - -", FenStatus::OPPONENT_IN_CHECK},
  };
  for (const auto& [fen, expected] : cases) {
    Position pos;
    ASSERT_EQ(SetupFromFen(pos, ""), FenStatus::OK);
    const Position before = pos;
    EXPECT_EQ(SetupFromFen(pos, fen), expected) << fen;
    if (expected != FenStatus::OK) {
      EXPECT_EQ(pos.key, before.key) << fen;
    }
  }
}

TEST_F(FenTest, PromotedPiecesAreAllowedWhilePawnsAreMissing) {
  Position pos;
  EXPECT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/PPPPPP2/QQQK4 w - -"), FenStatus::OK);
  EXPECT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/PPPPPPP1/QQQK4 w - -"), FenStatus::TOO_MANY_PIECES);
}

TEST_F(FenTest, CastlingRightsNeedKingAndRookAtHome) {
  EXPECT_EQ(RoundTrip("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(RoundTrip("r3k3/8/8/8/8/8/8/R4K1R w KQkq -"), "r3k3/8/8/8/8/8/8/R4K1R w q - 0 1");
  EXPECT_EQ(RoundTrip("4k3/8/8/8/8/8/8/4K3 w KQkq -"), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(RoundTrip("r3k2r/8/8/8/8/8/8/R3K2R w XKz -"), "r3k2r/8/8/8/8/8/8/R3K2R w K - 0 1");
}

// Chess960: Shredder letters (rook files) and X-FEN (KQkq for the outermost rook, a file for an
// inner one) are read, Shredder letters written; a letter without its rook, or a king off its
// back rank, refuses the FEN. The standard game reads neither.
TEST_F(FenTest, Chess960CastlingFields) {
  EXPECT_EQ(RoundTrip("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", true),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1");
  EXPECT_EQ(RoundTrip("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1");
  EXPECT_EQ(RoundTrip("rkrnbqnb/pppppppp/8/8/8/8/PPPPPPPP/RKRNBQNB w KQkq - 0 1", true),
            "rkrnbqnb/pppppppp/8/8/8/8/PPPPPPPP/RKRNBQNB w CAca - 0 1");
  // Two rooks beyond the king: K names the outer one, a file letter the inner one.
  EXPECT_EQ(RoundTrip("1k4r1/8/8/8/8/8/8/1K3RR1 w K - 0 1", true), "1k4r1/8/8/8/8/8/8/1K3RR1 w G - 0 1");
  EXPECT_EQ(RoundTrip("1k4r1/8/8/8/8/8/8/1K3RR1 w Fg - 0 1", true), "1k4r1/8/8/8/8/8/8/1K3RR1 w Fg - 0 1");
  // A king in the corner file holds only the right it was given, not the one whose standard
  // rook square it stands on.
  EXPECT_EQ(RoundTrip("k6r/8/8/8/8/8/8/K6R w Hh - 0 1", true), "k6r/8/8/8/8/8/8/K6R w Hh - 0 1");
  EXPECT_EQ(RoundTrip("r6k/8/8/8/8/8/8/R6K b Aa - 0 1", true), "r6k/8/8/8/8/8/8/R6K b Aa - 0 1");
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1", true), FenStatus::OK);
  EXPECT_EQ(pos.castleKing, (std::array<std::uint8_t, 2>{E1, E8}));
  EXPECT_EQ(pos.castleRook, (std::array<std::uint8_t, 4>{G1, B1, G8, B8}));
  EXPECT_EQ(pos.key, ComputeKey(pos));
  for (const char* bad : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w HAha - 0 1",  // no rook on h1
                          "rnbqkbnr/pppppppp/8/8/8/4K3/PPPPPPPP/RNBQ1BNR w KQ - 0 1",  // the king off rank 1
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w E - 0 1",     // the king's own file
                          "1k4r1/8/8/8/8/8/8/1K3RR1 w KF - 0 1",                       // two rooks for one right
                          "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kx - 0 1"}) {
    Position untouched{};
    EXPECT_EQ(SetupFromFen(untouched, bad, true), FenStatus::BAD_CASTLING) << bad;
    EXPECT_EQ(untouched.key, 0U) << bad;
  }
  EXPECT_EQ(RoundTrip("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1"),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
}

TEST_F(FenTest, EnPassantFieldIsKeptOnlyWhenADoubleStepExplainsIt) {
  // White pawn beside the pawn that moved: a capture is possible.
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 1"), FenStatus::OK);
  EXPECT_EQ(pos.epSquare, Bit(E6));
  EXPECT_EQ(pos.lastMove, MakeMoveCode(E7, E5, MOVE_NORMAL));
  EXPECT_EQ(pos.key, ComputeKey(pos));
  // No pawn beside it: the field stays, the capture square does not.
  ASSERT_EQ(SetupFromFen(pos, "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 1"), FenStatus::OK);
  EXPECT_EQ(pos.epSquare, 0U);
  EXPECT_EQ(pos.lastMove, MakeMoveCode(E7, E5, MOVE_NORMAL));
  // Fields no double step explains count as "-".
  for (const char* fen : {"rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e3 0 1",
                          "rnbqkbnr/pppp1ppp/8/3P4/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 1",
                          "r1bqkbnr/pppp1ppp/4n3/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 1",
                          "rnbqkb1r/ppppnppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e6 0 1",
                          "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq z9 0 1",
                          "rnbqkbnr/pppp1ppp/8/3Pp3/8/8/PPP1PPPP/RNBQKBNR w KQkq e 0 1"}) {
    ASSERT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    EXPECT_EQ(pos.epSquare, 0U) << fen;
    EXPECT_EQ(pos.lastMove, 0) << fen;
  }
  EXPECT_EQ(RoundTrip("rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 5 9"),
            "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 5 1");
}

TEST_F(FenTest, InCheckIsSetForTheSideToMove) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/8/r3K3 w - -"), FenStatus::OK);
  EXPECT_EQ(pos.inCheck, 1);
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/r7/5K2 w - -"), FenStatus::OK);
  EXPECT_EQ(pos.inCheck, 0);
}

}  // namespace
