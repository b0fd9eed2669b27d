// The search nodes' fixed rules: mate and stalemate scores, repetitions, quiescence exits,
// and repeatable node counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "engine_setup.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/bench.h"
#include "shell/search_control.h"
#include "shell/think.h"

namespace {

class SearchNodesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitEngineTables();
    ASSERT_TRUE(ResizeTransTable(4));
    SetHelperCount(TestThreads() - 1);
  }
  static void TearDownTestSuite() { SetHelperCount(0); }
  void SetUp() override {
    ClearTransTable();
    ClearHistory();
    ClearKillers();
    BuildSearchStartTables();
    BuildReductionTables();
    stopFlag = 0;
    pollingSuppressed = 1;
    nodeLimit = ~std::uint64_t{0};
    hardDeadline = 1e18;
  }
  // A search of every legal move to a fixed depth, with no time limit.
  static SearchRequest DepthRequest(const Position& pos, int depth) {
    SearchRequest request{};
    request.depthCap = depth;
    request.budget = 1e6;
    request.hardLimit = 1e6;
    request.allowed = AllLegalMoves(pos);
    request.threads = TestThreads();
    return request;
  }
  static Position Setup(const char* fen) {
    Position pos;
    EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    return pos;
  }
};

TEST_F(SearchNodesTest, MateAndStalemateScores) {
  Position mated = Setup("7k/6Q1/6K1/8/8/8/8/8 b - -");
  Move best;
  EXPECT_EQ(SearchZW(mated, 0, 4, 9, best, 0, 0), 9 - MATE_VALUE);
  EXPECT_EQ(Quiesce(mated, -100, 100, 0, 5, best), 5 - MATE_VALUE);
  Position stalemate = Setup("7k/5Q2/6K1/8/8/8/8/8 b - -");
  // A window far below the evaluation, so that the node does not razor: razoring sees only
  // tactical moves and stands pat on the evaluation instead.
  EXPECT_EQ(SearchZW(stalemate, -2000, 6, 3, best, 0, 0), 0);
  EXPECT_EQ(SearchZW(stalemate, 1, 4, 3, best, 0, 0), Evaluate(stalemate));
  PvLine pv;
  EXPECT_EQ(SearchPV(stalemate, -100, 100, 4, 3, best, pv), 0);
  EXPECT_EQ(pv[0], 0);
}

TEST_F(SearchNodesTest, RepetitionsScoreTheDrawForTheSideThatRepeats) {
  std::vector<Position> line(5);
  line[0] = Setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
  const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(TextToMove(line[i], line[i + 1], moves[i]));
  EXPECT_TRUE(IsRepetition(line[4]));
  EXPECT_FALSE(IsRepetition(line[3]));
  EXPECT_EQ(RepetitionScore(0), -searchParams.drawScore);
  EXPECT_EQ(RepetitionScore(1), searchParams.drawScore);
}

TEST_F(SearchNodesTest, QuiescenceStandsPatAboveBeta) {
  Position pos = Setup("4k3/8/8/8/8/8/8/Q3K3 w - -");
  const int eval = Evaluate(pos);
  Move best;
  EXPECT_EQ(Quiesce(pos, eval - 50, eval - 10, 0, 1, best), eval);
  EXPECT_FALSE(ProbeTransTable(pos.key));  // no store on a stand-pat cut
  // Very deep and not in check: the evaluation, whatever the window.
  EXPECT_EQ(Quiesce(pos, -30000, 30000, -60, 1, best), eval);
}

// One ply before the fifty-move rule the side to move can claim the draw with any reversible
// move, so even quiescence (which tries no quiet moves) stands pat on at least the draw; at
// the rule the node is a draw without a search, unless the side to move is mated.
TEST_F(SearchNodesTest, TheFiftyMoveRuleInNodesAndTableKeys) {
  Move best;
  Position lost = Setup("4k3/8/8/8/8/8/8/Q3K3 b - - 98 80");
  const int eval = Evaluate(lost);
  ASSERT_LT(eval, -500);
  EXPECT_EQ(Quiesce(lost, -30000, 30000, 0, 1, best), eval);
  lost.halfmoveClock = 99;
  EXPECT_EQ(Quiesce(lost, -30000, 30000, 0, 1, best), RepetitionScore(1));
  EXPECT_EQ(Quiesce(lost, -30000, 30000, -60, 1, best), RepetitionScore(1));
  lost.halfmoveClock = 100;
  EXPECT_EQ(SearchZW(lost, 0, 8, 3, best, 0, 0), RepetitionScore(3));
  Position mated = Setup("7k/6Q1/6K1/8/8/8/8/8 b - - 100 80");
  EXPECT_EQ(SearchZW(mated, 0, 4, 9, best, 0, 0), 9 - MATE_VALUE);
  EXPECT_EQ(Quiesce(mated, -100, 100, 0, 5, best), 5 - MATE_VALUE);
  // Table keys: the position key far from the rule, one key per clock near it.
  Position pos = Setup("4k3/8/8/8/8/8/8/R3K3 w - - 89 80");
  EXPECT_EQ(TableKey(pos), pos.key);
  std::vector<std::uint64_t> keys;
  for (int clock = 90; clock <= 100; ++clock) {
    pos.halfmoveClock = clock;
    keys.push_back(TableKey(pos));
  }
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::unique(keys.begin(), keys.end()), keys.end());
  EXPECT_EQ(std::count(keys.begin(), keys.end(), pos.key), 0);
}

TEST_F(SearchNodesTest, ThinkFindsMatesAndRepeatsItsNodeCount) {
  Position pos = Setup("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq -");
  SearchRequest request = DepthRequest(pos, 6);
  // Input stays unread, as in the bench: the searches must not consume the test's input.
  benchRunning = 1;
  quietSearch = 1;
  EXPECT_EQ(Think(pos, request), MATE_VALUE - 1);
  Position middle = Setup("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -");
  request.allowed = AllLegalMoves(middle);
  std::uint64_t counts[2];
  for (std::uint64_t& nodes : counts) {
    ClearTransTable();
    ClearHistory();
    ClearPawnTable();
    ClearEvalCache();
    newGameFlag = 1;
    Think(middle, request);
    nodes = TotalNodes();
  }
  quietSearch = 0;
  benchRunning = 0;
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_GT(counts[0], 1000U);
}

// MultiPV 3: three lines per iteration, best first, none repeating an earlier line's move.
TEST_F(SearchNodesTest, MultiPvReportsDistinctLinesBestFirst) {
  Position pos = Setup("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -");
  const SearchRequest request = DepthRequest(pos, 5);
  benchRunning = 1;
  searchParams.multiPv = 3;
  testing::internal::CaptureStdout();
  Think(pos, request);
  const std::string out = testing::internal::GetCapturedStdout();
  searchParams.multiPv = 1;
  benchRunning = 0;
  std::vector<std::string> last;
  std::vector<int> scores;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" multipv 1 ") != std::string::npos) {
      last.clear();
      scores.clear();
    }
    if (line.find(" multipv ") == std::string::npos) continue;
    const auto pv = line.find(" pv ");
    last.push_back(line.substr(pv + 4, line.find(' ', pv + 4) - pv - 4));
    const auto score = line.find("score cp ");
    ASSERT_NE(score, std::string::npos) << line;
    scores.push_back(std::stoi(line.substr(score + 9)));
  }
  ASSERT_EQ(last.size(), 3U) << out;
  EXPECT_NE(last[0], last[1]);
  EXPECT_NE(last[0], last[2]);
  EXPECT_NE(last[1], last[2]);
  EXPECT_GE(scores[0], scores[1]);
  EXPECT_GE(scores[1], scores[2]);
  EXPECT_NE(out.find("bestmove " + last[0]), std::string::npos);
}

}  // namespace
