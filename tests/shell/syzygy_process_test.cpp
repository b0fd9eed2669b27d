// The tablebase options over a pipe: what setting SyzygyPath replies, searches from positions in
// the tables keeping their result, and the probes counted in the progress lines.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>

#include "engine_process.h"
#include "engine_setup.h"
#include "search/syzygy_library.h"

namespace {

const std::string TABLES = "setoption name SyzygyPath value " + TestDataPath("syzygy") + "\n";

std::string Best(const std::string& out) {
  const std::size_t at = out.rfind("bestmove ");
  return at == std::string::npos ? "" : out.substr(at + 9, out.find_first_of(" \n", at + 9) - at - 9);
}

class SyzygyProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!SyzygyBuilt()) GTEST_SKIP() << "built without tablebase support";
  }
};

TEST_F(SyzygyProcessTest, TheOptionsAreAnnouncedAndSettingThePathReplies) {
  const EngineRun run =
      RunEngine("uci\n" + TABLES + "setoption name SyzygyPath value /no/such/folder\n" + TABLES +
                "setoption name SyzygyPath value <empty>\nsetoption name SyzygyPath value\n" + TABLES +
                "setoption name SyzygyProbeLimit value 9\nsetoption name SyzygyProbeDepth value 0\n"
                "position fen 8/8/8/3k4/8/8/3KP3/8 w - - 0 1\ngo depth 4\n");
  for (const char* line :
       {"option name SyzygyPath type string default <empty>",
        "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
        "option name Syzygy50MoveRule type check default true",
        "option name SyzygyProbeLimit type spin default 7 min 0 max 7",
        "info string Syzygy tablebases: 74 files in 1 folder, largest 5 pieces",
        "info string SyzygyPath: no folder /no/such/folder",
        "info string Syzygy tablebases: 0 files in 0 folders, largest 0 pieces", "info string Syzygy tablebases off"})
    EXPECT_NE(run.out.find(std::string(line) + "\n"), std::string::npos) << line;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Best(run.out), "d2d3");  // the one winning move, with tables loaded again
}

// From positions where most moves throw the result away, a short search plays a move that keeps
// it, the score shows the tables' result, and every line carries the probes counted.
TEST_F(SyzygyProcessTest, SearchesFromTheTablesKeepTheResult) {
  struct Case {
    const char* fen;
    const char* move;
    const char* score;
  };
  const Case cases[] = {
      {"8/8/8/3k4/8/8/3KP3/8 w - - 0 1", "d2d3", "cp 30999"}, {"8/8/8/8/8/5k2/r7/R3K3 b - - 0 1", "a2a1", "cp 30999"},
      {"8/8/8/2kp4/4K3/8/8/8 w - - 0 1", "e4d3", "cp 5"},     {"8/8/8/8/4pP2/k7/8/1K6 b - f3 0 1", "e4f3", "cp 30999"},
      {"8/6P1/7k/8/7K/8/8/8 w - - 0 1", "g7g8r", "cp 30999"}, {"8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1", "g1e2", "cp 4"},
  };
  for (const auto& [fen, move, score] : cases) {
    const EngineRun run =
        RunEngine("setoption name OwnBook value false\n" + TABLES + "position fen " + fen + "\ngo movetime 200\n");
    EXPECT_EQ(Best(run.out), move) << fen;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(std::string("score ") + score + " nodes .* tbhits [1-9]")))
        << fen << "\n"
        << run.out;
  }
  // Without tables the same search counts none.
  const EngineRun bare = RunEngine("position fen 8/8/8/3k4/8/8/3KP3/8 w - - 0 1\ngo depth 6\n");
  EXPECT_TRUE(std::regex_search(bare.out, std::regex("depth 6 seldepth .* tbhits 0 time")));
  EXPECT_EQ(bare.out.find("tbhits 1"), std::string::npos);
  EXPECT_NE(bare.out.find("bestmove "), std::string::npos);
}

// At a root in the tables the chances are the tables' result, not the model's guess.
TEST_F(SyzygyProcessTest, TheChancesOfARootInTheTablesAreItsResult) {
  const std::pair<const char*, const char*> cases[] = {
      {"8/8/8/3k4/8/8/3KP3/8 w - - 0 1", "wdl 1000 0 0"},
      {"8/8/8/2kp4/4K3/8/8/8 w - - 0 1", "wdl 0 1000 0"},
      {"8/8/8/8/8/8/3KP3/k7 b - - 0 1", "wdl 0 0 1000"},
  };
  for (const auto& [fen, wdl] : cases) {
    const EngineRun run = RunEngine("setoption name OwnBook value false\nsetoption name UCI_ShowWDL value true\n" +
                                    TABLES + "position fen " + fen + "\ngo depth 8\n");
    std::size_t lines = 0;
    for (std::size_t at = run.out.find(" pv "); at != std::string::npos; at = run.out.find(" pv ", at + 1)) ++lines;
    std::size_t shown = 0;
    for (std::size_t at = run.out.find(wdl); at != std::string::npos; at = run.out.find(wdl, at + 1)) ++shown;
    EXPECT_GT(lines, 0U) << fen;
    EXPECT_EQ(shown, lines) << fen << "\n" << run.out;
  }
}

}  // namespace
