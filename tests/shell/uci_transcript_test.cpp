// Command transcripts through the real handler, checked against the game line they leave.
#include <gtest/gtest.h>

#include <string>

#include "engine_setup.h"
#include "eval/eval.h"
#include "shell/game.h"
#include "shell/uci.h"

namespace {

// ExecuteLine works on the global GameStack and gamePly, so the fixture builds the engine tables
// once per suite and resets the game line before every test.
class UciTranscriptTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  void SetUp() override { ResetGameLine(); }
  // Runs the lines and returns what they printed on standard output.
  static std::string Run(std::initializer_list<std::string> lines) {
    // Capture covers the whole batch, so the output of all the lines comes back as one
    // concatenated string.
    testing::internal::CaptureStdout();
    for (const std::string& line : lines) ExecuteLine(line);
    return testing::internal::GetCapturedStdout();
  }
  static std::string CurrentFen() {
    FenText fen;
    // GameStack[gamePly] holds the current position, and GameStack[0] holds the root set by the
    // last position command.
    PositionToFen(GameStack[gamePly], fen);
    return fen.data();
  }
};

TEST_F(UciTranscriptTest, MovesBuildTheGameLine) {
  Run({"position startpos moves e2e4 e7e5"});
  EXPECT_EQ(gamePly, 2);
  // Each ply's entry points to the entry of the ply before it.
  EXPECT_EQ(GameStack[2].parent, &GameStack[1]);
  Run({"position startpos"});
  EXPECT_EQ(gamePly, 0);
  Run({"position fen 8/8/8/8/8/8/8/K6k w - - 0 1 moves a1a2"});
  EXPECT_EQ(gamePly, 1);
  // The king move raises the halfmove clock from 0 to 1, and the fullmove number stays at 1
  // because Black moves next.
  EXPECT_EQ(CurrentFen(), "8/8/8/8/8/8/K7/7k b - - 1 1");
  Run({"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - moves b7b8Q"});
  EXPECT_EQ(gamePly, 1);
  // The new queen on b8 gives check to the king on e8 along the eighth rank.
  EXPECT_EQ(GameStack[1].inCheck, 1);
}

TEST_F(UciTranscriptTest, IsreadyKeepsThePositionAlreadySet) {
  const std::string out = Run({"position startpos moves e2e4", "isready", "isready", "ucinewgame"});
  // Only the two isready lines print; ucinewgame prints nothing and leaves the game at ply 1.
  EXPECT_EQ(out, "readyok\nreadyok\n");
  EXPECT_EQ(gamePly, 1);
}

TEST_F(UciTranscriptTest, AnIllegalMoveStopsTheMovesButKeepsThoseBefore) {
  // e1g1 is refused because f1 and g1 are still occupied; the two moves before it are kept, and
  // b8c6 after it is not tried.
  const std::string out = Run({"position startpos moves e2e4 e7e5 e1g1 b8c6"});
  EXPECT_EQ(out, "info string illegal move e1g1\n");
  EXPECT_EQ(gamePly, 2);
  EXPECT_EQ(CurrentFen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 1");
}

TEST_F(UciTranscriptTest, BadPositionCommandsKeepThePreviousLine) {
  Run({"position startpos moves d2d4"});
  const std::string before = CurrentFen();
  testing::internal::CaptureStderr();
  const std::string out = Run({"position", "position sideways", "position fen",
                               "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 junk moves e9e4",
                               "position fen 4k3/8/8/8/8/8/8/4K2R q - -", "position fen 4K3/8/8/8/8/8/8/4K3 w - -"});
  const std::string err = testing::internal::GetCapturedStderr();
  // The bare and "sideways" commands have no reply on stdout; they account only for the two stderr
  // lines below.
  EXPECT_EQ(out,
            "info string invalid FEN: no fields\n"
            "info string illegal move e9e4\n"
            "info string invalid FEN: side to move must be w or b\n"
            "info string invalid FEN: each side needs exactly one king\n");
  EXPECT_EQ(err, "Error here!\nError here!\nError in ctm for fen \"4k3/8/8/8/8/8/8/4K2R q - -\"\n");
  // The junk-field FEN was valid, so that one did replace the line.
  EXPECT_EQ(gamePly, 0);
  EXPECT_EQ(CurrentFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // A refused FEN does not replace the d2d4 line that was just set.
  Run({"position startpos moves d2d4", "position fen 8/8/8 w - -"});
  EXPECT_EQ(CurrentFen(), before);
}

// The longest command line the word limit allows fits in the game line whole.
TEST_F(UciTranscriptTest, TheLongestMoveListFitsTheGameLine) {
  std::string line = "position startpos moves";
  // The three command words use up part of the limit, and each group of four knight moves returns
  // to the start; the ply count below equals MAX_TOKENS - 3 only when that number is a multiple of
  // four.
  for (int i = 0; i < (MAX_TOKENS - 3) / 4; ++i) line += " g1f3 g8f6 f3g1 f6g8";
  EXPECT_EQ(Run({line}), "");
  EXPECT_EQ(gamePly, MAX_TOKENS - 3);
  EXPECT_LT(gamePly, GAME_STACK_CAPACITY);
  // Every group of four moves restores the start position, so the final key matches the root key.
  EXPECT_EQ(GameStack[gamePly].key, GameStack[0].key);
}

TEST_F(UciTranscriptTest, UnknownWordsAndHashTwinsAreIgnored) {
  // Any word sharing "quit"'s hash would end a process that only compared hashes; this
  // test process surviving the line is the check.
  std::string twin = "quit";
  twin[2] = static_cast<char>(twin[2] + 1);
  twin[3] = static_cast<char>(twin[3] - 33);
  // The collision is checked before the run; if it fails, the test stops here instead of passing
  // for the wrong reason.
  ASSERT_EQ(CommandHash(twin), CommandHash("quit"));
  // Empty and blank lines are ignored, and "Uci" is not taken as "uci", so the matching is case
  // sensitive.
  EXPECT_EQ(Run({twin, "frobnicate", "", "   ", "Uci"}), "");
}

TEST_F(UciTranscriptTest, PerftOutputFormat) {
  const std::string out = Run({"position fen 4k3/8/8/8/8/8/8/4K2R w K - 0 1", "go perft 1"});
  // The king has five steps plus castling, and the rook has six squares up the h-file, h8, g1 and
  // f1, for fifteen moves in all.
  EXPECT_EQ(out.substr(0, 16), "e1g1: 1\nh1h2: 1\n");  // castling is generated before rook moves
  // The last 20 characters are the blank line's newline plus "Nodes searched: 15" and its newline.
  EXPECT_EQ(out.substr(out.size() - 20), "\nNodes searched: 15\n");
  // At depth 0 no move lines are printed, only the blank line and a total of 1.
  EXPECT_EQ(Run({"go perft 0"}), "\nNodes searched: 1\n");
}

TEST_F(UciTranscriptTest, ShowPrintsFenKeysAndCheck) {
  // The rook on a1 checks the king on e1 along the first rank through b1 to d1.
  const std::string out = Run({"position fen 4k3/8/8/8/8/8/8/r3K3 w - -", "d"});
  EXPECT_NE(out.find("Fen: 4k3/8/8/8/8/8/8/r3K3 w - - 0 1\n"), std::string::npos);
  EXPECT_NE(out.find("In check: yes\n"), std::string::npos);
  EXPECT_NE(out.find("Side to move: white\n"), std::string::npos);
  char key[40];
  // The key is printed as 16 zero-padded uppercase hex digits.
  std::snprintf(key, sizeof key, "Key: %016llX\n", static_cast<unsigned long long>(GameStack[0].key));
  EXPECT_NE(out.find(key), std::string::npos);
}

// The breakdown ends with the score the search would get for the same position.
TEST_F(UciTranscriptTest, EvalEndsWithTheSearchScore) {
  for (const char* position : {"position startpos moves e2e4 e7e5 g1f3", "position fen 8/8/8/8/8/4k3/4P3/4K3 b - -",
                               "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"}) {
    Run({position});
    ClearEvalCache();
    const std::string out = Run({"eval"});
    // Starting the reverse search at size - 2 skips the final newline, so it finds the newline
    // before the last line.
    const std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    EXPECT_EQ(last, "Evaluation: " + std::to_string(Evaluate(GameStack[gamePly])) + " (side to move)\n") << position;
    // After only three moves all the material is still on the board, which is why the full phase
    // is expected.
    if (std::string(position).find("moves") != std::string::npos) {
      EXPECT_NE(out.find("Mobility"), std::string::npos);
      EXPECT_NE(out.find("Phase: 24 of 24"), std::string::npos);
    }
  }
}

}  // namespace
