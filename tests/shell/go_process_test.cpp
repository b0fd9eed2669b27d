// End-to-end searches over a pipe: every "go" mode answers with exactly one legal bestmove.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine_process.h"

namespace {

std::vector<std::string> LinesStartingWith(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(out))
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

std::string BestMove(const std::string& out) {
  const auto lines = LinesStartingWith(out, "bestmove ");
  return lines.empty() ? "" : lines.back().substr(9, lines.back().find(' ', 9) - 9);
}

// The score text of the last completed iteration.
std::string FinalScore(const std::string& out) {
  std::string score;
  static const std::regex pattern(R"(^info depth \d+ seldepth \d+ score (\S+ -?\d+))");
  for (const std::string& line : Lines(out)) {
    std::smatch match;
    if (std::regex_search(line, match, pattern)) score = match[1];
  }
  return score;
}

TEST(GoProcessTest, DepthSearchAnswersOnceWithAPonderMove) {
  const EngineRun run = RunEngine("position startpos moves e2e4\ngo depth 6\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto best = LinesStartingWith(run.out, "bestmove ");
  ASSERT_EQ(best.size(), 1U);
  EXPECT_TRUE(std::regex_match(best[0], std::regex("bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]")));
  EXPECT_EQ(LinesStartingWith(run.out, "info depth 6 seldepth").size() >= 1, true);
  EXPECT_EQ(LinesStartingWith(run.out, "info nodes ").size(), 1U);
}

TEST(GoProcessTest, MatesAreFoundAndReportedAsMate) {
  struct MateCase {
    const char* fen;
    const char* score;
    const char* move;
  };
  const MateCase cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -", "mate 1", "a1a8"},
      {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq -", "mate 1", "f3f7"},
      {"k7/8/1K6/8/8/8/8/2R5 w - -", "mate 1", "c1c8"},
      {"7k/8/5K2/8/8/8/8/6R1 w - -", "mate 2", "f6f7"},
      // Sacrifices that mate in three (two of them start with a capture, one for Black).
      {"r3q1kr/ppp5/3p2pQ/8/3PP1b1/5R2/PPP3P1/5RK1 w - -", "mate 3", "f3f8"},
      {"2Q2n2/2R4p/1p1qpp1k/8/3P3P/3B2P1/5PK1/r7 w - -", "mate 3", "c8f8"},
      {"r3k2r/pbp2pp1/3b1n2/1p6/3P3p/1B2N1Pq/PP1PQP1P/R1B2RK1 b kq -", "mate 3", "h3h2"},
  };
  for (const auto& [fen, score, move] : cases) {
    const EngineRun run = RunEngine(std::string("position fen ") + fen + "\ngo depth 8\n");
    EXPECT_EQ(FinalScore(run.out), score) << fen;
    const auto best = LinesStartingWith(run.out, "bestmove ");
    ASSERT_EQ(best.size(), 1U) << fen;
    EXPECT_EQ(best[0].substr(9, 4), move) << fen;
  }
}

// The principal variation of the last completed iteration.
std::string FinalPv(const std::string& out) {
  std::string pv;
  for (const std::string& line : Lines(out))
    if (line.rfind("info depth ", 0) == 0 && line.find(" pv ") != std::string::npos)
      pv = line.substr(line.find(" pv ") + 4);
  return pv;
}

// A node whose halfmove clock has reached 100 is a draw unless the side to move is mated there.
TEST(GoProcessTest, TheFiftyMoveRuleBindsTheSearch) {
  const auto search = [](const std::string& fen) {
    return RunEngine("setoption name OwnBook value false\nposition fen " + fen + "\ngo depth 12\n").out;
  };
  // K+R v K: a win with a fresh clock; one ply before the rule every move but a mate draws,
  // scored as a repetition is (Drawscore -5), and the line ends at the draw.
  std::string out = search("8/8/8/4k3/8/8/8/R3K3 w - - 0 80");
  ASSERT_EQ(FinalScore(out).substr(0, 3), "cp ");
  EXPECT_GT(std::stoi(FinalScore(out).substr(3)), 300);
  out = search("8/8/8/4k3/8/8/8/R3K3 w - - 99 80");
  ASSERT_EQ(FinalScore(out).substr(0, 3), "cp ");
  EXPECT_LE(std::abs(std::stoi(FinalScore(out).substr(3))), 5);
  EXPECT_EQ(FinalPv(out).size(), 4U) << FinalPv(out);
  // With a fresh clock the quickest mate starts with a king move; near the rule only the pawn
  // move (or the capture) keeps the win, also when the draw comes one reply later.
  EXPECT_EQ(BestMove(search("7k/8/8/5K2/8/8/6P1/5Q2 w - - 0 80")), "f5g6");
  for (const char* clock : {"98", "99"}) {
    EXPECT_EQ(BestMove(search(std::string("7k/8/8/5K2/8/8/6P1/5Q2 w - - ") + clock + " 80")).substr(0, 3), "g2g")
        << clock;
    EXPECT_EQ(BestMove(search(std::string("7k/8/8/5K2/2p5/8/8/5Q2 w - - ") + clock + " 80")), "f1c4") << clock;
  }
  // A mate given on the hundredth ply is still a mate.
  out = search("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 99 80");
  EXPECT_EQ(FinalScore(out), "mate 1");
  EXPECT_EQ(BestMove(out), "a1a8");
  EXPECT_EQ(FinalScore(search("7k/8/5K2/8/8/8/8/6R1 w - - 97 80")), "mate 2");
  EXPECT_EQ(FinalScore(search("7k/8/5K2/8/8/8/8/6R1 w - - 98 80")).substr(0, 3), "cp ");
}

// With UCI_Chess960 on: the castling field is read and written in Shredder form, castling is
// written as the king taking its own rook (in "go perft", "position ... moves" and the search's
// answer), perft counts agree with the file's, and the book is not asked.
TEST(GoProcessTest, Chess960OverThePipe) {
  const std::string on = "setoption name UCI_Chess960 value true\n";
  const std::string fen = "r3k2r/8/8/8/8/8/8/1R2K1R1 w GBkq - 0 1";
  EngineRun run = RunEngine(on + "position fen " + fen + "\ngo perft 1\nd\n");
  EXPECT_EQ(LinesStartingWith(run.out, "e1g1: 1").size(), 1U);
  EXPECT_EQ(LinesStartingWith(run.out, "e1b1: 1").size(), 1U);
  EXPECT_EQ(run.out.find("e1c1:"), std::string::npos);
  EXPECT_NE(run.out.find("r3k2r/8/8/8/8/8/8/1R2K1R1 w GBha - 0 1"), std::string::npos) << run.out;
  // After castling, Black's answer is one of its legal moves, castling written the same way.
  run = RunEngine(on + "position fen " + fen + " moves e1g1\nd\ngo perft 1\ngo depth 6\n");
  EXPECT_NE(run.out.find("r3k2r/8/8/8/8/8/8/1R3RK1 b ha - 1 1"), std::string::npos) << run.out;
  EXPECT_EQ(LinesStartingWith(run.out, "e8a8: 1").size(), 1U);  // e8h8 would pass f8, which the rook on f1 attacks
  EXPECT_TRUE(LinesStartingWith(run.out, "e8h8: 1").empty());
  EXPECT_FALSE(LinesStartingWith(run.out, BestMove(run.out) + ": 1").empty()) << BestMove(run.out);
  // Perft over the pipe, castling in both modes' texts counted alike.
  std::ifstream suite(SARVIK_TEST_DATA "/perft/chess960.epd");
  std::string line;
  for (int positions = 0; positions < 6 && std::getline(suite, line); ++positions) {
    const std::string position = line.substr(0, line.find(';'));
    const std::string d2 = line.substr(line.find(";D2 ") + 4);
    run = RunEngine(on + "position fen " + position + "\ngo perft 2\n");
    EXPECT_NE(run.out.find("Nodes searched: " + d2.substr(0, d2.find(' ')) + "\n"), std::string::npos) << position;
  }
  // The start position in Chess960 mode is searched, not taken from the book.
  run = RunEngine(on + "setoption name Book File value " SARVIK_TEST_DATA
                       "/books/performance.bin\n"
                       "position startpos\ngo depth 3\n");
  EXPECT_FALSE(LinesStartingWith(run.out, "info depth 3 ").empty());
  run = RunEngine("setoption name Book File value " SARVIK_TEST_DATA
                  "/books/performance.bin\nposition startpos\ngo depth 3\n");
  EXPECT_TRUE(LinesStartingWith(run.out, "info depth 3 ").empty());
}

TEST(GoProcessTest, MatedAndStalematedRootsAnswerNullMove) {
  EngineRun run = RunEngine("position fen 7k/5Q2/6K1/8/8/8/8/8 b - -\ngo depth 5\n");
  EXPECT_NE(run.out.find("info depth 0 score cp 0\n"), std::string::npos);
  EXPECT_NE(run.out.find("bestmove 0000\n"), std::string::npos);
  run = RunEngine("position fen 7k/6Q1/6K1/8/8/8/8/8 b - -\ngo wtime 1000 btime 1000\n");
  EXPECT_NE(run.out.find("info depth 0 score mate 0\n"), std::string::npos);
  EXPECT_NE(run.out.find("bestmove 0000\n"), std::string::npos);
}

TEST(GoProcessTest, NodeCountsRepeatInAFreshProcess) {
  const std::string script =
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8\ngo depth 7\n";
  const auto first = LinesStartingWith(RunEngine(script).out, "info nodes ");
  const auto second = LinesStartingWith(RunEngine(script).out, "info nodes ");
  ASSERT_EQ(first.size(), 1U);
  EXPECT_EQ(first, second);
  // The bench clears every table, so a search after it counts the same nodes.
  const auto afterBench = LinesStartingWith(RunEngine("bench 2\n" + script).out, "info nodes ");
  EXPECT_EQ(afterBench, first);
}

// Every thread compares the total with the limit, so the search ends soon after the total
// passes it, whatever the thread count.
TEST(GoProcessTest, NodeLimitStopsTheSearchOnEveryThreadCount) {
  for (const int threads : {1, 2, 4})
    for (const std::uint64_t limit : {1000ULL, 20000ULL, 1000000ULL}) {
      const EngineRun run =
          RunEngine("setoption name OwnBook value false\nsetoption name Threads value " + std::to_string(threads) +
                    "\nposition fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"
                    "\ngo nodes " +
                    std::to_string(limit) + "\n");
      EXPECT_EQ(LinesStartingWith(run.out, "bestmove ").size(), 1U);
      const auto nodes = LinesStartingWith(run.out, "info nodes ");
      ASSERT_EQ(nodes.size(), 1U);
      const std::uint64_t counted = std::stoull(nodes[0].substr(11));
      EXPECT_GE(counted, limit) << threads << " threads";
      EXPECT_LT(counted, limit + 2048U * static_cast<unsigned>(threads)) << threads << " threads, limit " << limit;
    }
}

// A move time ends the search by itself: the answer comes without "stop" while the input
// stays open (the session would otherwise wait for the full timeout).
TEST(GoProcessTest, MovetimeEndsTheSearchByItself) {
  EngineSession engine = StartEngine();
  Send(engine, "position startpos");
  Send(engine, "go movetime 200");
  bool found = false;
  const auto lines = ReadUntil(engine, "bestmove ", found);
  EXPECT_TRUE(found);
  EXPECT_GE(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("info depth", 0) == 0; }), 1);
  std::string rest;
  EXPECT_EQ(FinishEngine(engine, rest), 0);
}

TEST(GoProcessTest, ClockModesAnswer) {
  for (const char* go : {"go wtime 2000 btime 2000 winc 100 binc 100", "go wtime 3000 btime 3000 movestogo 10",
                         "go wtime -50 btime -50", "go", "go depth", "go wtime 1000 depth 4"}) {
    const EngineRun run = RunEngine(std::string("position startpos moves d2d4\n") + go + "\n");
    EXPECT_EQ(LinesStartingWith(run.out, "bestmove ").size(), 1U) << go;
    EXPECT_EQ(run.exitCode, 0) << go;
  }
}

TEST(GoProcessTest, InfiniteAndPonderWaitForTheirRelease) {
  // The stop is read at the first poll after the first iteration.
  EngineRun run = RunEngine("position startpos\ngo infinite\nisready\nstop\n");
  EXPECT_EQ(LinesStartingWith(run.out, "bestmove ").size(), 1U);
  EXPECT_EQ(LinesStartingWith(run.out, "readyok").size(), 1U);
  run = RunEngine("position startpos\ngo ponder wtime 1000 btime 1000\nponderhit\n");
  EXPECT_EQ(LinesStartingWith(run.out, "bestmove ").size(), 1U);
  run = RunEngine("position startpos\ngo ponder wtime 1000 btime 1000\nstop\n");
  EXPECT_EQ(LinesStartingWith(run.out, "bestmove ").size(), 1U);
  // A mate found under infinite still waits for "stop".
  run = RunEngine("position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - -\ngo infinite\nstop\n");
  EXPECT_EQ(BestMove(run.out), "a1a8");
}

TEST(GoProcessTest, EndOfInputFinishesOrStopsTheSearch) {
  // A finite search completes and answers; an infinite one stops at once and answers.
  EngineRun run = RunEngine("position startpos\ngo depth 7\n");
  EXPECT_EQ(LinesStartingWith(run.out, "info depth 7 seldepth").size() >= 1, true);
  EXPECT_EQ(LinesStartingWith(run.out, "bestmove ").size(), 1U);
  EXPECT_EQ(run.exitCode, 0);
  run = RunEngine("position startpos\ngo infinite\n");
  EXPECT_EQ(LinesStartingWith(run.out, "bestmove ").size(), 1U);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(GoProcessTest, SearchmovesRestrictsTheRootMoves) {
  const EngineRun run = RunEngine("position startpos\ngo searchmoves A2A3 h2h3 zz99 depth 5\n");
  const std::string best = BestMove(run.out);
  EXPECT_TRUE(best == "a2a3" || best == "h2h3") << best;
}

TEST(GoProcessTest, GoMateSearchesUntilTheMate) {
  const EngineRun run = RunEngine("position fen 7k/8/5K2/8/8/8/8/6R1 w - -\ngo mate 2\n");
  EXPECT_EQ(FinalScore(run.out), "mate 2");
  EXPECT_EQ(LinesStartingWith(run.out, "info depth 6 ").size(), 0U);  // stops at the mate, within 2N+1 plies
}

// "position" and "go" sent during a search wait for its bestmove and then run in order, so
// the common burst "stop / position / go" answers for the new position.
TEST(GoProcessTest, CommandsDuringASearchRunAfterItsBestmove) {
  const EngineRun run =
      RunEngine("position startpos\ngo infinite\nposition fen 8/8/8/8/8/8/8/K6k w - -\ngo depth 3\nstop\nd\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto best = LinesStartingWith(run.out, "bestmove ");
  ASSERT_EQ(best.size(), 2U) << run.out;
  EXPECT_TRUE(std::regex_match(best[0], std::regex("bestmove [a-h][1-8][a-h][1-8] ponder .*"))) << best[0];
  EXPECT_TRUE(std::regex_match(best[1], std::regex("bestmove a1(a2|b1|b2)( ponder .*)?"))) << best[1];
  const std::size_t fen = run.out.find("Fen: 8/8/8/8/8/8/8/K6k w - - 0 1");
  ASSERT_NE(fen, std::string::npos);
  EXPECT_GT(fen, run.out.find(best[1]));  // "d" waited for the queued search
}

// Input that ends during a search: the search answers, the queued commands still run (a
// queued open-ended search stops at once), then the process ends normally.
TEST(GoProcessTest, EndOfInputRunsTheQueuedCommandsThenEnds) {
  const EngineRun run =
      RunEngine("position startpos\ngo infinite\nposition fen 8/8/8/8/8/8/8/K6k w - -\ngo infinite\nd\n", {}, 20);
  EXPECT_EQ(run.exitCode, 0);
  const auto best = LinesStartingWith(run.out, "bestmove ");
  ASSERT_EQ(best.size(), 2U) << run.out;
  EXPECT_TRUE(std::regex_match(best[1], std::regex("bestmove a1(a2|b1|b2)( ponder .*)?"))) << best[1];
  EXPECT_NE(run.out.find("Fen: 8/8/8/8/8/8/8/K6k w - - 0 1"), std::string::npos);
}

// King-safety settings at their limits make huge evaluations; they must never read as mates
// (once they did, and the search answered "bestmove 0000" with legal moves on the board).
TEST(GoProcessTest, ExtremeEvaluationSettingsNeverLookLikeMates) {
  const EngineRun run = RunEngine(
      "setoption name ks quad formula multiplier value 100000000\nsetoption name ks quad formula millik value 5000\n"
      "position startpos moves a2a3 b8c6 d2d3 g7g6 e2e3 c6e5 f2f4 a8b8 d1f3 a7a5 e3e4 d7d6 g1e2 c8d7 d3d4 f7f5 d4d5 "
      "e5c4 b2b4 b8c8 c1e3 f8g7\ngo depth 4 searchmoves e3c1 e3c5\n");
  const auto best = LinesStartingWith(run.out, "bestmove ");
  ASSERT_EQ(best.size(), 1U);
  EXPECT_TRUE(best[0].rfind("bestmove e3c1", 0) == 0 || best[0].rfind("bestmove e3c5", 0) == 0) << best[0];
  EXPECT_EQ(FinalScore(run.out).rfind("cp ", 0), 0U) << FinalScore(run.out);
}

TEST(GoProcessTest, BenchPrintsItsSignatureLast) {
  const EngineRun run = RunEngine("bench 3\n");
  const auto lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3U);
  EXPECT_TRUE(std::regex_match(lines.back(), std::regex(R"(\d+ nodes \d+ nps)")));
  EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], std::regex(R"(Nodes searched: \d+)")));
  const EngineRun commandLine = RunEngine("", {"bench", "3"});
  EXPECT_EQ(commandLine.exitCode, 0);
  EXPECT_EQ(Lines(commandLine.out)[Lines(commandLine.out).size() - 2], lines[lines.size() - 2]);
}

// With a log, a search writes its root position, iteration table, pawn-table statistics and
// answer there too.
TEST(GoProcessTest, SearchesAreLogged) {
  const std::string path = testing::TempDir() + "sarvik_search_log.txt";
  std::remove(path.c_str());
  const EngineRun run = RunEngine("position startpos moves e2e4\ngo depth 4\n", {"-log", path});
  EXPECT_EQ(run.exitCode, 0);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string log = text.str();
  EXPECT_NE(log.find("-----[ CTM = 1"), std::string::npos);
  EXPECT_NE(log.find("DEPTH      TIME         NODES      KNPS    SCORE   PRINCIPAL VARIATION"), std::string::npos);
  EXPECT_NE(log.find("Etable statistics:"), std::string::npos);
  // The row of the last iteration ends with the principal variation.
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n    4 .* [a-h][1-8][a-h][1-8]\n)")));
  EXPECT_NE(log.find("bestmove " + BestMove(run.out)), std::string::npos);
}

}  // namespace
