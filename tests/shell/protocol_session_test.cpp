// Sessions as GUIs and match runners hold them, one line at a time over pipes: every reply
// comes when expected, and every "go" gets exactly one legal "bestmove" for the position in
// force.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/position.h"
#include "engine_process.h"
#include "engine_setup.h"
#include "random_move.h"

namespace {

// A game line kept by the test with the engine's own board code: what "position" said.
struct GameLine {
  std::vector<Position> positions;
  std::string moves;  // "e2e4 e7e5 ...", the text sent after "moves"
};

GameLine StartLine() {
  GameLine line;
  line.positions.resize(1);
  EXPECT_EQ(SetupFromFen(line.positions[0], START_FEN), FenStatus::OK);
  return line;
}

std::string Text(Move move) {
  char text[8];
  MoveToText(move, text);
  return text;
}

// The legal move of the line's last position written `text`, 0 when there is none.
Move LegalMove(const GameLine& line, const std::string& text) {
  // Letter case matters here: the engine must write its moves in lower case.
  const Move move = LegalMoveFromText(line.positions.back(), text);
  return move != 0 && Text(move) == text ? move : 0;
}

void Play(GameLine& line, Move move) {
  Position next;
  MakeMove(line.positions.back(), next, move);
  line.positions.push_back(next);
  if (!line.moves.empty()) line.moves += ' ';
  line.moves += Text(move);
}

std::string PositionCommand(const GameLine& line) {
  return line.moves.empty() ? "position startpos" : "position startpos moves " + line.moves;
}

class ProtocolSessionTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  void SetUp() override { engine = StartEngine(); }
  void TearDown() override {
    std::string rest;
    if (engine.input >= 0) FinishEngine(engine, rest);
  }

  std::vector<std::string> Expect(const std::string& prefix, int timeoutSeconds = 30) {
    bool found = false;
    std::vector<std::string> lines = ReadUntil(engine, prefix, found, timeoutSeconds);
    EXPECT_TRUE(found) << "no \"" << prefix << "\" line";
    return lines;
  }

  // The move of the "bestmove" line that ends `lines`, checked legal in `line`; its ponder
  // move, when given, must be legal after it.
  Move ExpectLegalBestMove(const std::vector<std::string>& lines, const GameLine& line) {
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return 0;
    std::smatch match;
    const std::regex pattern("bestmove (\\S+)(?: ponder (\\S+))?");
    EXPECT_TRUE(std::regex_match(lines.back(), match, pattern)) << lines.back();
    const Move move = LegalMove(line, match[1]);
    EXPECT_NE(move, 0) << lines.back() << " after " << PositionCommand(line);
    if (move != 0 && match[2].matched) {
      GameLine after = line;
      Play(after, move);
      EXPECT_NE(LegalMove(after, match[2]), 0) << lines.back();
    }
    return move;
  }

  // "quit" mid-search: the engine ends at once, with exit code 0 and no "bestmove".
  void ExpectQuitWithoutBestmove() {
    Send(engine, "quit");
    std::string rest;
    EXPECT_EQ(FinishEngine(engine, rest, 10), 0);
    EXPECT_EQ(rest.find("bestmove"), std::string::npos);
  }

  // Counts the "bestmove" lines among `lines`.
  static int BestMoves(const std::vector<std::string>& lines) {
    int count = 0;
    for (const std::string& l : lines) count += l.rfind("bestmove ", 0) == 0;
    return count;
  }

  EngineSession engine{};
};

TEST_F(ProtocolSessionTest, HandshakeAnnouncesTheOptionsThenAnswersPings) {
  Send(engine, "uci");
  const auto lines = Expect("uciok");
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(lines[0].rfind("id name ", 0), 0U);
  EXPECT_EQ(lines[1].rfind("id author ", 0), 0U);
  EXPECT_EQ(lines[2], "option name Ponder type check default true");
  EXPECT_EQ(lines[3], "option name Hash type spin default 32 min 0 max 4096");
  Send(engine, "isready");
  EXPECT_EQ(Expect("readyok").size(), 1U);
}

// A match runner's game: options, new game, then for each move the whole line and a clock.
TEST_F(ProtocolSessionTest, MatchRunnerGameWithClocksAndGrowingMoveLists) {
  Send(engine, "uci");
  Expect("uciok");
  Send(engine, "setoption name Hash value 16");
  Send(engine, "setoption name OwnBook value false");
  Send(engine, "isready");
  const auto ready = Expect("readyok");
  EXPECT_EQ(ready.back(), "readyok");
  Send(engine, "ucinewgame");
  Send(engine, "isready");
  Expect("readyok");
  GameLine line = StartLine();
  int clock = 3000;
  for (int ply = 0; ply < 16; ++ply) {
    Send(engine, PositionCommand(line));
    Send(engine, "go wtime " + std::to_string(clock) + " btime " + std::to_string(clock) + " winc 20 binc 20");
    const auto lines = Expect("bestmove");
    EXPECT_EQ(BestMoves(lines), 1);
    const Move move = ExpectLegalBestMove(lines, line);
    if (move == 0) return;
    Play(line, move);
    clock -= 50;
  }
}

TEST_F(ProtocolSessionTest, LongMoveListsAreFollowedToTheEnd) {
  GameLine line = StartLine();
  std::mt19937 random(11);
  for (int ply = 0; ply < 300; ++ply) {
    const Move move = RandomLegalMove(line.positions.back(), random);
    if (move == 0) break;
    Play(line, move);
  }
  Send(engine, PositionCommand(line));
  Send(engine, "go depth 4");
  const auto lines = Expect("bestmove");
  if (RandomLegalMove(line.positions.back(), random) == 0) {  // the random game ended in mate or stalemate
    EXPECT_EQ(lines.back(), "bestmove 0000");
    return;
  }
  ExpectLegalBestMove(lines, line);
}

TEST_F(ProtocolSessionTest, PonderHitAndPonderStop) {
  GameLine line = StartLine();
  Play(line, LegalMove(line, "e2e4"));
  Play(line, LegalMove(line, "c7c5"));
  Send(engine, PositionCommand(line));
  Send(engine, "go ponder wtime 2000 btime 2000");
  Expect("info depth 2");  // the search is under way, its first iteration done
  Send(engine, "ponderhit");
  auto lines = Expect("bestmove");
  EXPECT_EQ(BestMoves(lines), 1);
  ExpectLegalBestMove(lines, line);

  Send(engine, PositionCommand(line));
  Send(engine, "go ponder wtime 2000 btime 2000");
  // Well past the whole budget of this clock (50 ms) a ponder search still has not answered.
  bool early = false;
  const auto pondering = ReadUntil(engine, "info depth 9", early);
  EXPECT_TRUE(early) << "the ponder search did not reach depth 9";
  EXPECT_EQ(BestMoves(pondering), 0);
  Send(engine, "stop");
  lines = Expect("bestmove");
  ExpectLegalBestMove(lines, line);
}

// The burst a GUI sends when the user takes a move back mid-search.
TEST_F(ProtocolSessionTest, StopBurstThenNewPositionAndGo) {
  GameLine line = StartLine();
  Send(engine, "position startpos");
  Send(engine, "go infinite");
  Expect("info depth 2");
  Send(engine, "stop");
  Send(engine, "position startpos moves g1f3");
  Send(engine, "go depth 5");
  ExpectLegalBestMove(Expect("bestmove"), line);
  Play(line, LegalMove(line, "g1f3"));
  const auto second = Expect("bestmove");
  EXPECT_EQ(BestMoves(second), 1);
  ExpectLegalBestMove(second, line);
  Send(engine, "isready");
  EXPECT_EQ(Expect("readyok").size(), 1U);  // nothing else was printed: no third bestmove
}

TEST_F(ProtocolSessionTest, IsreadyDuringASearchIsAnsweredAtOnce) {
  const GameLine line = StartLine();
  Send(engine, "position startpos");
  Send(engine, "go infinite");
  Expect("info depth 2");
  Send(engine, "isready");
  const auto lines = Expect("readyok", 5);
  EXPECT_EQ(BestMoves(lines), 0);
  Send(engine, "stop");
  ExpectLegalBestMove(Expect("bestmove"), line);
}

TEST_F(ProtocolSessionTest, SetoptionDuringASearchTakesEffectAfterIt) {
  const GameLine line = StartLine();
  Send(engine, "position startpos");
  Send(engine, "go infinite");
  Expect("info depth 2");
  Send(engine, "setoption name MultiPV value 2");
  Send(engine, "setoption name Hash value 8");
  Send(engine, "stop");
  auto lines = Expect("bestmove");
  for (const std::string& l : lines) EXPECT_EQ(l.find(" multipv "), std::string::npos) << l;
  ExpectLegalBestMove(lines, line);
  lines = Expect("info string Hash table size is now 8 meg");
  Send(engine, "go depth 3");
  lines = Expect("bestmove");
  int multipvLines = 0;
  for (const std::string& l : lines) multipvLines += l.find(" multipv 2 ") != std::string::npos;
  EXPECT_GT(multipvLines, 0);
  ExpectLegalBestMove(lines, line);
}

// A GUI shows the last principal variation it got as the engine's choice: whenever the search
// ends (a stop at a random moment, a short move time, one line or several), the last line with
// a PV (the first line, under MultiPV) starts with the move played.
TEST_F(ProtocolSessionTest, TheBestmoveHeadsTheLastLineSent) {
  std::mt19937 random(11);
  Send(engine, "setoption name OwnBook value false");
  for (int round = 0; round < 16; ++round) {
    GameLine line = StartLine();
    for (int ply = 0, plies = static_cast<int>(random() % 12); ply < plies; ++ply)
      Play(line, RandomLegalMove(line.positions.back(), random));
    const int lines = round % 2 == 0 ? 1 : 3;
    Send(engine, "setoption name MultiPV value " + std::to_string(lines));
    Send(engine, PositionCommand(line));
    const int milliseconds = 5 + static_cast<int>(random() % 250);
    if (round % 4 < 2) {
      Send(engine, "go infinite");
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      Send(engine, "stop");
    } else {
      Send(engine, "go movetime " + std::to_string(milliseconds));
    }
    const auto output = Expect("bestmove");
    const Move best = ExpectLegalBestMove(output, line);
    std::string lastPv;
    for (const std::string& l : output)
      if (l.find(" pv ") != std::string::npos &&
          (l.find(" multipv ") == std::string::npos || l.find(" multipv 1 ") != std::string::npos))
        lastPv = l.substr(l.find(" pv ") + 4);
    EXPECT_EQ(lastPv.substr(0, lastPv.find(' ')), Text(best)) << "round " << round;
  }
}

// The moves of every " pv " in `lines` that are not legal, one after the other, from the last
// position of `line`: each a text naming the line and the first move that fails.
std::vector<std::string> IllegalPvs(const std::vector<std::string>& lines, const GameLine& line) {
  std::vector<std::string> failures;
  for (const std::string& l : lines) {
    const std::size_t at = l.find(" pv ");
    if (at == std::string::npos) continue;
    GameLine walk = line;
    std::istringstream moves(l.substr(at + 4));
    for (std::string text; moves >> text;) {
      const Move move = LegalMove(walk, text);
      if (move == 0) {
        failures.push_back(text + " in " + l);
        break;
      }
      Play(walk, move);
    }
  }
  return failures;
}

// The PVs among `lines` that go on after a position the game would be drawn in by threefold
// repetition, counting the positions of `line` before it.
std::vector<std::string> PvsPastThreefold(const std::vector<std::string>& lines, const GameLine& line) {
  std::vector<std::string> failures;
  for (const std::string& l : lines) {
    const std::size_t at = l.find(" pv ");
    if (at == std::string::npos) continue;
    GameLine walk = line;
    std::vector<std::string> moves;
    std::istringstream words(l.substr(at + 4));
    for (std::string text; words >> text;) moves.push_back(text);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const Move move = LegalMove(walk, moves[i]);
      if (move == 0) break;  // IllegalPvs reports it
      Play(walk, move);
      const std::uint64_t key = walk.positions.back().key;
      const auto occurrences = std::count_if(walk.positions.begin(), walk.positions.end(),
                                             [key](const Position& pos) { return pos.key == key; });
      if (occurrences >= 3 && i + 1 < moves.size()) {
        failures.push_back("after " + moves[i] + " in " + l);
        break;
      }
    }
  }
  return failures;
}

// A game line whose position after the one legal reply occurred twice, more than forty plies
// before: a knight's check and the king's escape twice, then a rook and a king walking for
// forty plies (no position a third time), then the same check again.
TEST_F(ProtocolSessionTest, ThePvEndsWhereTheGameIsDrawnByRepetition) {
  const std::string fen = "6k1/5Npp/8/8/8/2r5/8/K7 w - - 0 1";
  GameLine line;
  line.positions.resize(1);
  ASSERT_EQ(SetupFromFen(line.positions[0], fen), FenStatus::OK);
  std::vector<std::string> moves = {"f7g5", "g8h8", "g5f7", "h8g8", "f7e5"};
  const std::vector<std::string> rook = {"c3", "e3", "e4", "c4", "c6"};
  const std::vector<std::string> king = {"a1", "b1", "b2", "a2"};
  for (std::size_t n = 0; n < 20; ++n) {
    moves.push_back(rook[n % 5] + rook[(n + 1) % 5]);
    moves.push_back(king[n % 4] + king[(n + 1) % 4]);
  }
  moves.insert(moves.end(), {"g8h8", "e5f7"});
  for (const std::string& text : moves) {
    const Move move = LegalMove(line, text);
    ASSERT_NE(move, 0) << text;
    Play(line, move);
  }
  Send(engine, "setoption name OwnBook value false");
  Send(engine, "position fen " + fen + " moves " + line.moves);
  Send(engine, "go depth 10");
  const auto output = Expect("bestmove");
  EXPECT_EQ(output.back(), "bestmove h8g8");  // the only move, which draws: no ponder move after it
  for (const std::string& failure : PvsPastThreefold(output, line)) ADD_FAILURE() << failure;
}

// Searches cut short at random moments, one line or several: every line printed belongs to
// the position in force, even when the search before was of another position and printed more
// lines.
TEST_F(ProtocolSessionTest, EveryLinePrintedIsLegalInThePositionSearched) {
  std::mt19937 random(7);
  Send(engine, "setoption name OwnBook value false");
  // Three lines of one position, then a search of another stopped in its first iteration
  // with several lines.
  Send(engine, "setoption name MultiPV value 3");
  const std::string first = "4k3/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1";
  const std::string second = "8/8/4k3/8/8/8/3Q4/4K3 w - - 0 1";
  for (const auto& [fen, go] :
       {std::pair{first, "go depth 1"}, std::pair{first, "go depth 2"}, std::pair{second, "go nodes 1"}}) {
    GameLine line;
    line.positions.resize(1);
    ASSERT_EQ(SetupFromFen(line.positions[0], fen), FenStatus::OK);
    Send(engine, "position fen " + fen);
    Send(engine, go);
    const auto output = Expect("bestmove");
    ExpectLegalBestMove(output, line);
    for (const std::string& failure : IllegalPvs(output, line)) ADD_FAILURE() << fen << ": " << failure;
  }
  for (int round = 0; round < 40; ++round) {
    GameLine line = StartLine();
    for (int ply = 0, plies = static_cast<int>(random() % 30); ply < plies; ++ply) {
      const Move move = RandomLegalMove(line.positions.back(), random);
      if (move == 0) break;
      Play(line, move);
    }
    if (RandomLegalMove(line.positions.back(), random) == 0) continue;
    Send(engine, "setoption name MultiPV value " + std::to_string(1 + random() % 4));
    Send(engine, PositionCommand(line));
    if (round % 2 == 0) {
      // Small limits stop the first iterations that search several lines.
      Send(engine, "go nodes " + std::to_string(1 + random() % (round % 4 == 0 ? 3000 : 200000)));
    } else {
      Send(engine, "go infinite");
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
      Send(engine, "stop");
    }
    const auto output = Expect("bestmove");
    ExpectLegalBestMove(output, line);
    for (const std::string& failure : IllegalPvs(output, line)) ADD_FAILURE() << "round " << round << ": " << failure;
    for (const std::string& failure : PvsPastThreefold(output, line))
      ADD_FAILURE() << "round " << round << ": " << failure;
  }
}

// Every "go" value is brought into its range where it is read: values at the ends of the
// number range neither overflow nor end a search before it has a move.
TEST_F(ProtocolSessionTest, GoValuesAtTheEndsOfTheirRangesAnswerWithALegalMove) {
  const GameLine line = StartLine();
  Send(engine, "setoption name OwnBook value false");
  Send(engine, "position startpos");
  // These would search for days: they get a "stop" once the second iteration starts.
  for (const char* go : {"go depth 2147483647", "go mate 2147483647", "go nodes 18446744073709551615",
                         "go nodes 99999999999999999999999", "go movetime 2147483647",
                         "go wtime 2147483647 btime 2147483647", "go depth 2147483647 movestogo 2147483647",
                         "go wtime 2147483647 btime 2147483647 winc 2147483647 binc 2147483647 movestogo 2147483647",
                         "go infinite depth -2147483648"}) {
    Send(engine, go);
    Expect("info depth 2");
    Send(engine, "stop");
    ExpectLegalBestMove(Expect("bestmove"), line);
  }
  // These end by themselves.
  for (const char* go :
       {"go wtime 1000 btime 1000 movestogo 2147483647", "go depth -2147483648 wtime 500 btime 500",
        "go wtime -2147483648 btime -2147483648 winc -5 binc -5", "go mate -2147483648 depth 3",
        "go movetime -2147483648 depth 3", "go nodes -1 depth 3", "go wtime 100 movestogo -2147483648"}) {
    Send(engine, go);
    ExpectLegalBestMove(Expect("bestmove"), line);
  }
}

// Helper threads search with the main one and stop with it: "stop" reaches every thread
// before the answer, a node limit counts every thread's nodes, "Threads" sent during a search
// waits for its answer, and "quit" during a search with helpers ends the process cleanly.
TEST_F(ProtocolSessionTest, HelperThreadsStopWithTheMainThread) {
  const GameLine line = StartLine();
  Send(engine, "setoption name OwnBook value false");
  Send(engine, "setoption name Threads value 3");
  Send(engine, "position startpos");
  for (int round = 0; round < 3; ++round) {
    Send(engine, "go infinite");
    Expect("info depth 2");
    Send(engine, "stop");
    ExpectLegalBestMove(Expect("bestmove"), line);
    Send(engine, "isready");
    EXPECT_EQ(Expect("readyok").size(), 1U);  // nothing printed after the answer
  }
  Send(engine, "go nodes 300000");
  const auto counted = Expect("bestmove");
  ExpectLegalBestMove(counted, line);
  std::uint64_t nodes = 0;
  for (const std::string& l : counted)
    if (l.rfind("info nodes ", 0) == 0) nodes = std::stoull(l.substr(11));
  EXPECT_GE(nodes, 300000U);
  EXPECT_LT(nodes, 300000U + 100000U);  // three threads between two polls of the main one
  Send(engine, "go infinite");
  Expect("info depth 2");
  Send(engine, "setoption name Threads value 2");
  Send(engine, "stop");
  ExpectLegalBestMove(Expect("bestmove"), line);
  Send(engine, "go depth 8");
  ExpectLegalBestMove(Expect("bestmove"), line);
  Send(engine, "go infinite");
  Expect("info depth 2");
  ExpectQuitWithoutBestmove();
}

// The value that follows `field` in an info line; -1 when the line has no such field.
long long Field(const std::string& line, const std::string& field) {
  const std::size_t at = line.find(" " + field + " ");
  return at == std::string::npos ? -1 : std::stoll(line.substr(at + field.size() + 2));
}

// Every full line of a long search carries the fields GUIs show, in the field's order: the
// selective depth at least the depth, and a table that fills as the search goes on.
TEST_F(ProtocolSessionTest, ProgressLinesCarrySeldepthHashfullAndTbhits) {
  Send(engine, "setoption name OwnBook value false");
  Send(engine, "setoption name Hash value 1");
  Send(engine, "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8");
  Send(engine, "go infinite");
  std::vector<std::string> lines = Expect("info depth 12", 60);
  Send(engine, "stop");
  const std::vector<std::string> rest = Expect("bestmove");
  lines.insert(lines.end(), rest.begin(), rest.end());
  std::vector<long long> hashfull;
  static const std::regex order(
      R"(^info depth \d+ seldepth \d+ score (cp|mate) -?\d+ nodes \d+ nps \d+ hashfull \d+ tbhits 0 time \d+ pv .*)");
  for (const std::string& l : lines) {
    if (l.find(" pv ") == std::string::npos) continue;
    EXPECT_TRUE(std::regex_match(l, order)) << l;
    EXPECT_GE(Field(l, "seldepth"), Field(l, "depth")) << l;
    hashfull.push_back(Field(l, "hashfull"));
    EXPECT_GE(hashfull.back(), 0) << l;
    EXPECT_LE(hashfull.back(), 1000) << l;
  }
  ASSERT_GE(hashfull.size(), 10U);
  EXPECT_LT(hashfull.front(), hashfull.back());
}

// The chances come only when asked for, right after the score of every line (MultiPV too),
// summing to 1000 and leaning the way the score leans; asked off again, they go.
TEST_F(ProtocolSessionTest, WinDrawLossChancesOnlyWhenAsked) {
  static const std::regex withWdl(R"(^info depth \d+ seldepth \d+ (multipv \d+ )?score (cp|mate) (-?\d+) )"
                                  R"(wdl (\d+) (\d+) (\d+) nodes \d+ .* pv .*)");
  const auto linesWithPv = [this](const std::string& fen, const std::string& go) {
    Send(engine, "position fen " + fen);
    Send(engine, go);
    std::vector<std::string> found;
    for (const std::string& l : Expect("bestmove", 60))
      if (l.find(" pv ") != std::string::npos) found.push_back(l);
    return found;
  };
  Send(engine, "setoption name OwnBook value false");
  const std::string ahead = "4k3/8/8/8/8/8/PPP5/1KQ5 w - - 0 1";
  for (const std::string& l : linesWithPv(ahead, "go depth 8")) EXPECT_EQ(l.find(" wdl "), std::string::npos) << l;
  Send(engine, "setoption name UCI_ShowWDL value true");
  Send(engine, "setoption name MultiPV value 3");
  int checked = 0;
  for (const std::string& fen : {ahead, std::string("1kq5/ppp5/8/8/8/8/8/4K3 w - - 0 1"),
                                 std::string("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3")}) {
    for (const std::string& l : linesWithPv(fen, "go depth 9")) {
      std::smatch m;
      ASSERT_TRUE(std::regex_match(l, m, withWdl)) << l;
      const int score = std::stoi(m[3]);
      const int win = std::stoi(m[4]);
      const int loss = std::stoi(m[6]);
      EXPECT_EQ(win + std::stoi(m[5]) + loss, 1000) << l;
      if (m[2] == "mate" || std::abs(score) > 300) {
        EXPECT_EQ(win > loss, score > 0) << l;
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 20);
  Send(engine, "setoption name UCI_ShowWDL value false");
  Send(engine, "setoption name MultiPV value 1");
  for (const std::string& l : linesWithPv(ahead, "go depth 6")) EXPECT_EQ(l.find(" wdl "), std::string::npos) << l;
}

TEST_F(ProtocolSessionTest, QuitDuringASearchEndsAtOnceWithoutBestmove) {
  Send(engine, "position startpos");
  Send(engine, "go infinite");
  Expect("info depth 2");
  ExpectQuitWithoutBestmove();
}

}  // namespace
