// End-to-end: the real binary over pipes, for the handshake, exits, bad input and perft.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/perft_suite.h"
#include "engine_process.h"
#include "engine_setup.h"

namespace {

// Only whole-line equality counts, so a line with extra text before or after does not match.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(UciProcessTest, HandshakeListsIdOptionsAndUciok) {
  // The script is the engine's entire standard input; the run returns its exit code and what it
  // wrote to stdout and stderr.
  const EngineRun run = RunEngine("uci\nquit\n");
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> expected = {
      "id name Sarvik32 1.3 VX",
      "id author Edo Varnel, Jasper Quillo",
      "option name Ponder type check default true",
      "option name Hash type spin default 32 min 0 max 4096",
      "option name OwnBook type check default true",
      "option name MultiPV type spin default 1 min 1 max 99",
      "option name Book File type string default sarvik.bin",
      "option name Best Line type check default true",
      "option name use extensions type check default true",
      "option name Operator overhead seconds type spin default 0 min 0 max 20",
      "option name Drawscore type spin default -5 min -50 max 50",
      "option name Clear Hash type button",
      "option name Move Overhead type spin default 0 min 0 max 5000",
      "option name Threads type spin default 1 min 1 max 256",
      "option name UCI_Chess960 type check default false",
      "option name SyzygyPath type string default <empty>",
      "option name SyzygyProbeDepth type spin default 1 min 1 max 100",
      "option name Syzygy50MoveRule type check default true",
      "option name SyzygyProbeLimit type spin default 7 min 0 max 7",
      "option name UCI_LimitStrength type check default false",
      "option name UCI_Elo type spin default 1350 min 1350 max 2100",
      "option name UCI_ShowWDL type check default false",
      "uciok",
  };
  // The whole vector is compared, so an added, dropped or reordered option line fails, as does any
  // line printed between uciok and quit.
  EXPECT_EQ(Lines(run.out), expected);
  // The banner goes to stderr, which keeps stdout to protocol lines only.
  EXPECT_NE(run.err.find("Sarvik version 1.3 VX"), std::string::npos);
}

TEST(UciProcessTest, EveryIsreadyInOneWriteIsAnswered) {
  // After a "go" input is polled rather than read blocking; both modes must see every line.
  const EngineRun run = RunEngine("isready\nisready\ngo perft 1\nisready\nisready\nisready\n");
  const auto lines = Lines(run.out);
  // Two isready lines come before go perft 1 and three after it, all in one write; a count of five
  // shows that no buffered line is lost when reading switches from blocking to polling.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "readyok"), 5);
}

TEST(UciProcessTest, QuitAndEndOfInputExitWithStatusZero) {
  // The isready after quit does not stop a zero exit, and end of input also exits with zero, even
  // right after a go or with no input at all.
  EXPECT_EQ(RunEngine("quit\nisready\n").exitCode, 0);
  EXPECT_EQ(RunEngine("isready\n").exitCode, 0);
  EXPECT_EQ(RunEngine("go perft 1\n").exitCode, 0);
  EXPECT_EQ(RunEngine("").exitCode, 0);
}

TEST(UciProcessTest, BadInputGetsItsReplyAndTheEngineKeepsAnswering) {
  const std::string script =
      "position\n"
      "position sideways\n"
      "position fen 8/8/8 w - -\n"
      "position fen 4k3/8/8/8/8/8/8/4K3 x - -\n"
      "position startpos moves e2e4 e7e5 e1e3 g8f6\n"
      "d\n"
      "go perft\n"
      "go perft -2\n"
      "frobnicate\n"
      "qujS\n"  // shares its hash with "quit"
      "\n"
      "isready\n";
  const EngineRun run = RunEngine(script);
  EXPECT_EQ(run.exitCode, 0);
  const auto lines = Lines(run.out);
  // "8/8/8" gives only three ranks.
  EXPECT_TRUE(Contains(lines, "info string invalid FEN: bad piece placement"));
  EXPECT_TRUE(Contains(lines, "info string invalid FEN: side to move must be w or b"));
  // e1e3 is refused after e2e4 e7e5, so g8f6 is never played, and the d output below shows the
  // position after e7e5 with e6 as the en passant square.
  EXPECT_TRUE(Contains(lines, "info string illegal move e1e3"));
  EXPECT_TRUE(Contains(lines, "Fen: rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 1"));
  // A missing depth and a negative depth get the same reply, so it appears twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "info string go perft needs a depth of 0 or more"), 2);
  // The last reply being readyok shows that the unknown word, the hash twin of quit and the blank
  // line neither ended the process nor printed anything after it.
  EXPECT_EQ(lines.back(), "readyok");
  std::size_t errors = 0;
  // Each search restarts one byte past the previous match, so every occurrence is counted exactly
  // once.
  for (auto at = run.err.find("Error here!\n"); at != std::string::npos; at = run.err.find("Error here!\n", at + 1))
    ++errors;
  EXPECT_EQ(errors, 2U);
  EXPECT_NE(run.err.find("Error in ctm for fen \"4k3/8/8/8/8/8/8/4K3 x - -\""), std::string::npos);
}

TEST(UciProcessTest, OverlongLinesAndTooManyWordsAreRefusedWhole) {
  // Three command words plus 4100 moves make 4103 words, which is over the limit, so the whole
  // line is refused rather than cut short.
  std::string words = "position startpos moves";
  for (int i = 0; i < 4100; ++i) words += " e2e4";
  // 1048577 bytes is one more than the 1048576-byte limit.
  const EngineRun run = RunEngine(words + "\n" + std::string(1048577, 'q') + "\nd\nisready\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto lines = Lines(run.out);
  EXPECT_TRUE(Contains(lines, "info string line has more than 4095 words, ignored"));
  EXPECT_TRUE(Contains(lines, "info string line longer than 1048576 bytes, ignored"));
  // The start position with no moves played shows that neither refused line changed the game.
  EXPECT_TRUE(Contains(lines, "Fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  EXPECT_EQ(lines.back(), "readyok");
}

TEST(UciProcessTest, CommandLineErrorsReturnMinusOne) {
  // A return of -1 from main reaches the parent as exit status 255, because exit statuses are
  // taken modulo 256.
  EngineRun run = RunEngine("", {"-help"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_NE(run.err.find("Error. option -help not found."), std::string::npos);
  EXPECT_NE(run.err.find("  -log FILE      log file name"), std::string::npos);
  run = RunEngine("", {"-log"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_NE(run.err.find("Error.  No argument."), std::string::npos);
  // Without a leading dash, "log" is rejected as a non-option at argument 1.
  run = RunEngine("", {"log", "x"});
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_NE(run.err.find("option expected at argument 1"), std::string::npos);
  // These flags are accepted, and "1" is consumed as the argument of -cpu rather than rejected as
  // a stray word.
  EXPECT_EQ(RunEngine("quit\n", {"-QUIET", "-pgn", "-cpu", "1"}).exitCode, 0);
}

TEST(UciProcessTest, LogFileReceivesTheInputLines) {
  const std::string path = testing::TempDir() + "sarvik_log_test.txt";
  // The stale file is removed first, so the matches below can only come from this run's log.
  std::remove(path.c_str());
  EXPECT_EQ(RunEngine("isready\nquit\n", {"-log", path}).exitCode, 0);
  std::FILE* file = std::fopen(path.c_str(), "r");
  ASSERT_NE(file, nullptr);
  // At most 4095 bytes are read, and the string is built from the count actually read.
  char buffer[4096] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  const std::string text(buffer, n);
  EXPECT_NE(text.find("uci -> isready\n"), std::string::npos);
  EXPECT_NE(text.find("cmd = quit\n"), std::string::npos);
}

// Perft through the protocol: per-move lines, a blank line and the total.
TEST(UciProcessTest, GoPerftReproducesTheStandardCounts) {
  std::string script;
  std::vector<std::uint64_t> expected;
  // Each suite case adds one position/perft pair, and its expected total is pushed in the same
  // order the totals appear in the output.
  for (const PerftCase& c : LoadPerftSuite(TestDataPath("perft/standard.epd"))) {
    const auto [depth, leaves] = DeepestWithin(c, 300000);
    script += "position fen " + c.fen + "\ngo perft " + std::to_string(depth) + "\n";
    expected.push_back(leaves);
  }
  // Depth 0 counts only the position itself, so its total is 1.
  script += "position startpos\ngo perft 0\n";
  expected.push_back(1);
  const EngineRun run = RunEngine(script);
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::uint64_t> totals;
  const auto lines = Lines(run.out);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind("Nodes searched: ", 0) == 0) {
      // Each total must follow a blank line that separates it from the per-move lines.
      EXPECT_TRUE(i > 0 && lines[i - 1].empty());
      // 16 is the length of "Nodes searched: ", so the substring holds just the number.
      totals.push_back(std::stoull(lines[i].substr(16)));
    }
  EXPECT_EQ(totals, expected);
  // The start position's twenty root moves come first, in generation order.
  ASSERT_GE(lines.size(), 20U);
  // Per-move lines take the form "move: count".
  EXPECT_EQ(lines[0].substr(0, 6), "a2a3: ");
}

}  // namespace
