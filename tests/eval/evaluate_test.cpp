// The static evaluation: colour symmetry over many positions, caches, and its fixed rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <random>

#include "board/position.h"
#include "engine_setup.h"
#include "eval/eval.h"
#include "mirror.h"
#include "piece_placement.h"
#include "random_move.h"
#include "shell/rebuild_tables.h"

namespace {

class EvaluateTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }

  static std::vector<std::string> TestPositions() {
    std::vector<std::string> fens;
    for (const char* file :
         {"perft/standard.epd", "perft/suite.epd", "epd/wac.epd", "epd/bk.epd", "epd/sts/STS1-STS15_LAN_v5.epd"}) {
      std::ifstream in(TestDataPath(file));
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) fens.push_back(FenFields(line));
    }
    // Positions along random games add endings, promotions and odd material.
    std::mt19937 random(99);
    for (int game = 0; game < 30; ++game) {
      Position line[400];
      EXPECT_EQ(SetupFromFen(line[0], ""), FenStatus::OK);
      for (int ply = 0; ply + 1 < 400; ++ply) {
        const Move move = RandomLegalMove(line[ply], random);
        if (move == 0) break;
        MakeMove(line[ply], line[ply + 1], move);
        if (ply % 5 == 0) {
          FenText fen;
          PositionToFen(line[ply + 1], fen);
          fens.push_back(FenFields(fen.data()));
        }
      }
    }
    return fens;
  }

  // Every term of a side equals the other side's term in the mirror, exactly; the score
  // may differ by the one borrow the pair subtraction allows.
  static void ExpectSymmetric(const std::vector<std::string>& fens) {
    for (const std::string& fen : fens) {
      Position pos, mirror;
      ASSERT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
      ASSERT_EQ(SetupFromFen(mirror, MirrorFen(fen)), FenStatus::OK) << MirrorFen(fen);
      EvalTrace a, b;
      const int scoreA = EvaluateTraced(pos, a);
      const int scoreB = EvaluateTraced(mirror, b);
      ASSERT_NEAR(scoreA, scoreB, 1) << fen;
      ASSERT_NEAR(Evaluate(pos), Evaluate(mirror), 1) << fen;
      ASSERT_EQ(a.special, b.special) << fen;
      for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(a.terms[side], b.terms[side ^ 1]) << fen;
        ASSERT_EQ(a.pawnTerms[side], b.pawnTerms[side ^ 1]) << fen;
        ASSERT_EQ(a.material[side], b.material[side ^ 1]) << fen;
      }
      ASSERT_EQ(a.phase, b.phase) << fen;
      ASSERT_EQ(a.oppositeBishops, b.oppositeBishops) << fen;
      ASSERT_EQ(a.scale, b.scale) << fen;
      ASSERT_EQ(a.tempo, b.tempo) << fen;
    }
  }
};

TEST_F(EvaluateTest, MirroredPositionsEvaluateAlike) {
  const auto fens = TestPositions();
  ASSERT_GT(fens.size(), 2500U);
  ClearPawnTable();
  ClearEvalCache();
  ExpectSymmetric(fens);  // cold caches
  ExpectSymmetric(fens);  // warm caches
}

TEST_F(EvaluateTest, CachedAndUncachedScoresAgree) {
  for (const std::string& fen : TestPositions()) {
    Position pos;
    ASSERT_EQ(SetupFromFen(pos, fen), FenStatus::OK);
    const int first = Evaluate(pos);
    EXPECT_EQ(Evaluate(pos), first) << fen;
    EXPECT_EQ(EvaluateUncached(pos), first) << fen;
    EXPECT_EQ(EvaluatePortable(pos), first) << fen;
    EvalTrace trace;
    EXPECT_EQ(EvaluateTraced(pos, trace), first) << fen;
  }
}

TEST_F(EvaluateTest, BareKingsScoreTheTempoOnly) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/8/4K3 w - -"), FenStatus::OK);
  EXPECT_EQ(Evaluate(pos), 2);
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/8/8/8/8/4K3 b - -"), FenStatus::OK);
  EXPECT_EQ(Evaluate(pos), 2);
}

// With white and with black to move the blend is the same; the two results differ by the
// sign of the blend and share the tempo, so they sum to about twice the tempo.
TEST_F(EvaluateTest, SideToMoveGetsTheTempo) {
  Position white, black;
  ASSERT_EQ(SetupFromFen(white, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -"), FenStatus::OK);
  ASSERT_EQ(SetupFromFen(black, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -"), FenStatus::OK);
  EXPECT_NEAR(Evaluate(white) + Evaluate(black), 2 * TempoBonus[24] / 10, 1);
}

TEST_F(EvaluateTest, RoundingIsHalfAwayFromZero) {
  EXPECT_EQ(DivideRoundingHalfAway(5, 10), 1);
  EXPECT_EQ(DivideRoundingHalfAway(-5, 10), -1);
  EXPECT_EQ(DivideRoundingHalfAway(4, 10), 0);
  EXPECT_EQ(DivideRoundingHalfAway(-4, 10), 0);
  EXPECT_EQ(DivideRoundingHalfAway(-12, 24), -1);
  EXPECT_EQ(DivideRoundingHalfAway(11, 24), 0);
}

TEST_F(EvaluateTest, SpecialEndingEvaluatorAnswersAloneAndIsNotCached) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "8/8/8/8/8/4k3/4P3/4K3 b - -"), FenStatus::OK);
  ClearEvalCache();
  EvalTrace trace;
  const int score = EvaluateTraced(pos, trace);
  EXPECT_TRUE(trace.special);
  EXPECT_EQ(score, -3);  // the defender to move draws: the evaluator's 3, from Black's view
  int cached = 0;
  EXPECT_FALSE(ProbeEvalCache(pos.key, cached));
}

TEST_F(EvaluateTest, OppositeColouredBishopsPullTowardsADraw) {
  Position same, opposite;
  ASSERT_EQ(SetupFromFen(same, "4k3/8/3b4/8/2PP4/8/3B4/4K3 w - -"), FenStatus::OK);
  ASSERT_EQ(SetupFromFen(opposite, "4k3/8/4b3/8/2PP4/8/3B4/4K3 w - -"), FenStatus::OK);
  EvalTrace a, b;
  EvaluateTraced(same, a);
  EvaluateTraced(opposite, b);
  EXPECT_FALSE(a.oppositeBishops);
  EXPECT_TRUE(b.oppositeBishops);
  // One bishop each and nothing else: each white pawn costs 5250 / 8 in 1/24 millipawns;
  // then White, ahead with two pawns, is scaled by 0.7.
  ASSERT_GT(b.blended, 0);
  EXPECT_EQ(a.scaled, static_cast<int>(a.blended * 0.7));
  EXPECT_EQ(b.scaled, static_cast<int>((b.blended - 2 * 5250 / 8) * 0.7));
}

// Without pawns an extra piece for the side ahead never lowers its score, and a lead too
// small to win stays near a draw; both colours.
TEST_F(EvaluateTest, PawnlessEndingsScoreMoreWithMoreMaterial) {
  // The stronger side's material without and with one more piece, White to move.
  const std::pair<const char*, const char*> gains[] = {
      {"8/8/8/4k3/8/8/8/KQ6 w - -", "8/8/8/4k3/8/8/8/KQB5 w - -"},
      {"8/8/8/4k3/8/8/8/KQ6 w - -", "8/8/8/4k3/8/8/8/KQN5 w - -"},
      {"8/8/8/4k3/8/8/8/KR6 w - -", "8/8/8/4k3/8/8/8/KRB5 w - -"},
      {"8/8/8/4k3/8/8/8/KR6 w - -", "8/8/8/4k3/8/8/8/KRN5 w - -"},
      {"8/8/8/4k3/8/8/8/KR6 w - -", "8/8/8/4k3/8/8/8/KRR5 w - -"},
      {"8/8/8/4k3/8/8/8/KB6 w - -", "8/8/8/4k3/8/8/8/KBB5 w - -"},
      {"8/8/8/4k3/8/3r4/8/KQ6 w - -", "8/8/8/4k3/8/3r4/8/KQB5 w - -"},
      {"8/8/8/4k3/8/3r4/8/KQ6 w - -", "8/8/8/4k3/8/3r4/8/KQN5 w - -"},
      {"8/8/8/4k3/8/3b4/8/KR6 w - -", "8/8/8/4k3/8/3b4/8/KRN5 w - -"},
      {"8/8/8/4k3/8/3n4/8/KR6 w - -", "8/8/8/4k3/8/3n4/8/KRB5 w - -"},
      {"8/8/8/4k3/8/3r4/8/KR6 w - -", "8/8/8/4k3/8/3r4/8/KRB5 w - -"},
      {"8/8/8/4k3/8/3q4/8/KQ6 w - -", "8/8/8/4k3/8/3q4/8/KQN5 w - -"},
      {"8/8/8/4k3/8/3b4/8/KB6 w - -", "8/8/8/4k3/8/3b4/8/KBN5 w - -"},
      {"8/8/8/4k3/8/3b4/8/KQ6 w - -", "8/8/8/4k3/8/3b4/8/KQR5 w - -"},
      {"8/8/8/4k3/8/3rb3/8/KQ6 w - -", "8/8/8/4k3/8/3rb3/8/KQN5 w - -"},
  };
  const auto score = [](const std::string& fen) {
    Position pos;
    EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    return Evaluate(pos);
  };
  for (const auto& [base, more] : gains) {
    EXPECT_GE(score(more), score(base)) << base << " -> " << more;
    EXPECT_GE(score(MirrorFen(more)), score(MirrorFen(base))) << base << " -> " << more << ", Black";
  }
  for (const char* fen :
       {"8/8/8/4k3/8/8/8/KB6 w - -", "8/8/8/4k3/8/8/8/KN6 w - -", "8/8/8/4k3/8/3b4/8/KR6 w - -",
        "8/8/8/4k3/8/3n4/8/KR6 w - -", "8/8/8/4k3/8/3r4/8/KRB5 w - -", "8/8/8/4k3/8/3r4/8/KRN5 w - -",
        "8/8/8/4k3/8/3q4/8/KQ6 w - -", "8/8/8/4k3/8/3b4/8/KBN5 w - -", "8/8/8/4k3/8/3rb3/8/KQ6 w - -"}) {
    EXPECT_LE(std::abs(score(fen)), 100) << fen;
    EXPECT_LE(std::abs(score(MirrorFen(fen))), 100) << fen << ", Black";
  }
}

// Random pawnless positions, with and without minor pieces: one more piece of any kind for the
// side ahead in material never lowers its score.
TEST_F(EvaluateTest, AFurtherPieceNeverLowersTheScoreOfTheSideAheadWithoutPawns) {
  std::mt19937 random(5);
  const auto units = [](const std::string& letters, bool white) {
    int total = 0;
    for (const char c : letters)
      if ((std::isupper(static_cast<unsigned char>(c)) != 0) == white)
        total += PAWNLESS_UNITS[std::string_view(" pnbrqk").find(static_cast<char>(std::tolower(c)))];
    return total;
  };
  // From the side's point of view; none when the placement is not a legal position.
  const auto scoreFor = [](const Placement& placement, int side, int& score) {
    Position pos;
    if (SetupFromFen(pos, PlacementFen(placement)) != FenStatus::OK || SideInCheck(pos, SideToMove(pos) ^ 1))
      return false;
    score = SideToMove(pos) == side ? Evaluate(pos) : -Evaluate(pos);
    return true;
  };
  int compared = 0;
  int lowered = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    // Two kings, then up to four pieces without pawns, minors in half of the trials.
    std::string letters = "Kk";
    const char* kinds = trial % 2 == 0 ? "RQrq" : "NBRQnbrq";
    const int count = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) letters += kinds[random() % std::strlen(kinds)];
    Placement placement{{}, random() % 2 == 0};
    std::vector<int> squares(64);
    std::iota(squares.begin(), squares.end(), 0);
    std::shuffle(squares.begin(), squares.end(), random);
    for (std::size_t i = 0; i < letters.size(); ++i) placement.pieces.push_back({squares[i], letters[i]});
    // Ahead in material, or on equal material ahead in the score.
    int before = 0;
    if (!scoreFor(placement, WHITE, before)) continue;
    const int lead = units(letters, true) - units(letters, false);
    const bool whiteAhead = lead > 0 || (lead == 0 && before > 0);
    if (!whiteAhead) before = -before;
    Placement more = placement;
    const char added = "NBRQ"[random() % 4];
    more.pieces.push_back({squares[letters.size()], whiteAhead ? added : static_cast<char>(std::tolower(added))});
    int after = 0;
    if (!scoreFor(more, whiteAhead ? WHITE : BLACK, after)) continue;
    ++compared;
    if (after < before && ++lowered <= 5)
      ADD_FAILURE() << PlacementFen(placement) << " " << before << " -> " << PlacementFen(more) << " " << after;
  }
  EXPECT_GT(compared, 2000);
  EXPECT_EQ(lowered, 0) << "of " << compared;
}

// Rebuilding the evaluation tables empties the caches that hold scores.
TEST_F(EvaluateTest, RebuildClearsTheScoreCaches) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, ""), FenStatus::OK);
  Evaluate(pos);
  int cached = 0;
  ASSERT_TRUE(ProbeEvalCache(pos.key, cached));
  const std::uint64_t hits = evalCaches->pawnHits;
  RebuildTables();
  EXPECT_FALSE(ProbeEvalCache(pos.key, cached));
  EvaluatePawns(pos);
  EXPECT_EQ(evalCaches->pawnHits, hits);
}

// Absurd material (nine queens, ten knights round a king) must stay inside every table.
TEST_F(EvaluateTest, ExtremeAttacksStayInsideTheTables) {
  for (const char* fen : {"QQQQQQQQ/Q7/8/8/8/8/8/k6K b - -", "1B6/3N1N2/2N3N1/1N2k2N/2N3N1/3N1N1R/7B/1R2Q2K b - -",
                          "k7/B7/1B6/1B6/8/8/8/K6b w - -"}) {
    Position pos, mirror;
    ASSERT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    ASSERT_EQ(SetupFromFen(mirror, MirrorFen(fen)), FenStatus::OK);
    EXPECT_NEAR(EvaluateUncached(pos), EvaluateUncached(mirror), 1);
  }
}

}  // namespace
