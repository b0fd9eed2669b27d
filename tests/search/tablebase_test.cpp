// Syzygy tables through the library: its conventions (colours, en passant, promotions, the side
// to move, the fifty-move rule), the guards around its faults, the root moves kept, and probes
// from two threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/position.h"
#include "engine_setup.h"
#include "eval/mirror.h"
#include "eval/piece_placement.h"
#include "search/search.h"
#include "search/syzygy_library.h"

namespace {

namespace fs = std::filesystem;

Position PositionOf(const std::string& fen) {
  Position pos;
  EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
  return pos;
}

// The moves KeepBestTablebaseMoves keeps at the root, in coordinate notation, sorted.
std::vector<std::string> Kept(const std::string& fen) {
  const Position root = PositionOf(fen);
  RootMoveSet allowed = AllLegalMoves(root);
  if (!KeepBestTablebaseMoves(root, allowed)) return {"not in the tables"};
  std::vector<std::string> texts;
  for (int i = 0; i < allowed.count; ++i) {
    char text[MOVE_TEXT_SIZE];
    MoveToText(allowed.moves[i], text);
    texts.emplace_back(text);
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

class TablebaseTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  void SetUp() override {
    if (!SyzygyBuilt()) GTEST_SKIP() << "built without tablebase support";
    searchParams = SearchParams{};
    ASSERT_EQ(LoadTablebases(TestDataPath("syzygy")), 74);
    ASSERT_EQ(tablebasePieces, 5);
  }
  void TearDown() override {
    LoadTablebases("<empty>");
    searchParams = SearchParams{};
  }
  // The probe of a position set up with a halfmove clock of 0, at ply 3.
  static std::optional<TablebaseValue> Probe(const std::string& fen) {
    const Position pos = PositionOf(fen);
    EXPECT_TRUE(ShouldProbeTablebase(pos, 10)) << fen;
    return ProbeTablebase(pos, 3);
  }
};

TEST_F(TablebaseTest, ProbesReadColoursSidesEnPassantAndTheFiftyMoveRule) {
  const int draw = RepetitionScore(3);
  struct Case {
    const char* fen;
    int score;
    int bound;
  };
  const Case cases[] = {
      {"8/8/8/4k3/8/8/8/KQ6 w - - 0 1", TB_WIN_SCORE - 3, BOUND_LOWER},
      {"8/8/8/4k3/8/8/8/KQ6 b - - 0 1", 3 - TB_WIN_SCORE, BOUND_UPPER},
      {"8/8/8/4K3/8/8/8/kq6 w - - 0 1", 3 - TB_WIN_SCORE, BOUND_UPPER},
      // Won only by taking en passant: the right to take is part of the position.
      {"8/8/8/8/4pP2/k7/8/1K6 b - f3 0 1", TB_WIN_SCORE - 3, BOUND_LOWER},
      {"8/8/8/8/4pP2/k7/8/1K6 b - - 0 1", draw, BOUND_EXACT},
      // A loss the fifty-move rule saves, and a win it undoes (distance to zero 132 and 131).
      {"8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1", draw - 1, BOUND_EXACT},
      {"8/8/8/1B6/8/8/4n3/1KBk4 w - - 0 1", draw + 1, BOUND_EXACT},
  };
  for (const auto& [fen, score, bound] : cases) {
    for (const std::string& position : {std::string(fen), MirrorFen(fen)}) {
      const std::optional<TablebaseValue> value = Probe(position);
      ASSERT_TRUE(value) << position;
      EXPECT_EQ(value->score, score) << position;
      EXPECT_EQ(value->bound, bound) << position;
    }
  }
  searchParams.syzygy50MoveRule = 0;
  EXPECT_EQ(Probe("8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1")->score, 3 - TB_WIN_SCORE);
  EXPECT_EQ(Probe("8/8/8/1B6/8/8/4n3/1KBk4 w - - 0 1")->score, TB_WIN_SCORE - 3);
}

// What the library refuses or cannot hold is never asked: castling rights, a halfmove clock
// above 0, more pieces than the tables or the limit, and the largest tables below the depth.
TEST_F(TablebaseTest, OnlyPositionsTheTablesHoldAreProbed) {
  EXPECT_FALSE(ShouldProbeTablebase(PositionOf("4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"), 10));
  EXPECT_TRUE(ShouldProbeTablebase(PositionOf("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), 10));
  EXPECT_FALSE(ShouldProbeTablebase(PositionOf("4k3/8/8/8/8/8/8/R3K3 w - - 1 1"), 10));
  EXPECT_FALSE(ShouldProbeTablebase(PositionOf("4k3/8/8/8/8/8/1PP5/RN2K3 w - - 0 1"), 10));  // six pieces
  const Position five = PositionOf("4k3/8/8/8/8/8/2n5/RN2K3 w - - 0 1");
  EXPECT_TRUE(ShouldProbeTablebase(five, ONE_PLY));
  searchParams.syzygyProbeDepth = 3;
  EXPECT_FALSE(ShouldProbeTablebase(five, 2 * ONE_PLY + 1));
  EXPECT_TRUE(ShouldProbeTablebase(five, 3 * ONE_PLY));
  EXPECT_TRUE(ShouldProbeTablebase(PositionOf("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), ONE_PLY));  // fewer than the largest
  searchParams.syzygyProbeLimit = 3;
  EXPECT_FALSE(ShouldProbeTablebase(PositionOf("4k3/8/8/8/8/8/8/RN2K3 w - - 0 1"), 10));
  const Position three = PositionOf("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  EXPECT_FALSE(ShouldProbeTablebase(three, ONE_PLY));  // now the largest probed, below the depth
  searchParams.syzygyProbeLimit = 0;
  EXPECT_FALSE(ShouldProbeTablebase(three, 10));
  RootMoveSet allowed = AllLegalMoves(three);
  EXPECT_FALSE(KeepBestTablebaseMoves(three, allowed));
}

// Positions where most moves throw the result away, both colours: the root keeps exactly the
// moves that keep it (by the library's own command-line tool).
TEST_F(TablebaseTest, TheRootKeepsOnlyTheMovesThatKeepTheResult) {
  struct Case {
    const char* fen;
    std::vector<std::string> kept;
    const char* mirrored;
  };
  const std::vector<Case> cases = {
      {"8/8/8/3k4/8/8/3KP3/8 w - - 0 1", {"d2d3"}, "d7d6"},   // the one winning king move
      {"8/8/8/8/8/5k2/r7/R3K3 w - - 0 1", {"a1a2"}, "a8a7"},  // a capture into a smaller table
      {"8/8/8/8/8/5k2/r7/R3K3 b - - 0 1", {"a2a1"}, "a7a8"},
      {"8/8/8/2kp4/4K3/8/8/8 w - - 0 1", {"e4d3"}, "e5d6"},     // the one drawing move
      {"8/8/8/8/4pP2/k7/8/1K6 b - f3 0 1", {"e4f3"}, "e5f6"},   // en passant, the only win
      {"8/6P1/7k/8/7K/8/8/8 w - - 0 1", {"g7g8r"}, "g2g1r"},    // a queen would stalemate
      {"8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1", {"g1e2"}, "g8e7"},  // a blessed loss held
      {"8/8/8/1B6/8/8/4n3/1KBk4 w - - 0 1", {"b5a4"}, "b4a5"},  // a cursed win kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.fen), c.kept) << c.fen;
    EXPECT_EQ(Kept(MirrorFen(c.fen)), std::vector<std::string>{c.mirrored}) << MirrorFen(c.fen);
  }
  // The shown result: a win, a draw, and the rule's draws one centipawn from it.
  const auto shown = [](const char* fen) {
    Kept(fen);
    return rootTablebase.score;
  };
  EXPECT_EQ(shown("8/8/8/3k4/8/8/3KP3/8 w - - 0 1"), TB_WIN_SCORE - 1);
  EXPECT_EQ(shown("8/8/8/2kp4/4K3/8/8/8 w - - 0 1"), RepetitionScore(0));
  EXPECT_EQ(shown("8/8/8/1B6/8/8/4n3/1KBk4 w - - 0 1"), RepetitionScore(0) + 1);
  EXPECT_EQ(shown("8/8/8/1B6/8/8/8/1KBk2n1 b - - 0 1"), RepetitionScore(0) - 1);
  searchParams.syzygy50MoveRule = 0;
  EXPECT_EQ(Kept("8/8/8/1B6/8/8/4n3/1KBk4 w - - 0 1"), std::vector<std::string>{"b5a4"});
  EXPECT_EQ(rootTablebase.score, TB_WIN_SCORE - 1);
  // A searchmoves list is ranked on its own: its best moves are kept.
  const Position root = PositionOf("8/8/8/3k4/8/8/3KP3/8 w - - 0 1");
  RootMoveSet two{};
  two.moves[two.count++] = LegalMoveFromText(root, "e2e3");
  two.moves[two.count++] = LegalMoveFromText(root, "d2c1");
  ASSERT_TRUE(KeepBestTablebaseMoves(root, two));
  EXPECT_EQ(two.count, 2);
  EXPECT_EQ(rootTablebase.score, RepetitionScore(0));
}

// The library's faults made harmless: no folder, an empty one, a file cut short, a file that is
// not a table, another table under a table's name, an empty path after a loaded one, and
// loading again. None of them crashes, and probing does only what the tables loaded allow.
TEST_F(TablebaseTest, BadFoldersAndFilesNeverBreakTheEngine) {
  const fs::path folder = fs::path(testing::TempDir()) / "sarvik_syzygy_guards";
  fs::remove_all(folder);
  fs::create_directories(folder / "empty");
  fs::create_directories(folder / "renamed");
  fs::create_directories(folder / "damaged");
  const fs::path tables = TestDataPath("syzygy");
  // Another table saved under KQvK's name (the library would abort on it).
  fs::copy_file(tables / "KRvK.rtbw", folder / "renamed" / "KQvK.rtbw");
  fs::copy_file(tables / "KQvK.rtbz", folder / "renamed" / "KQvK.rtbz");
  // KRvK cut short by a byte, a KBvK that is all zeros, and an intact KQvK.
  for (const char* name : {"KQvK.rtbw", "KQvK.rtbz"}) fs::copy_file(tables / name, folder / "damaged" / name);
  std::vector<char> bytes(fs::file_size(tables / "KRvK.rtbw"));
  std::ifstream(tables / "KRvK.rtbw", std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(folder / "damaged" / "KRvK.rtbw", std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 1));
  std::ofstream(folder / "damaged" / "KBvK.rtbw", std::ios::binary).write(std::string(4096, '\0').data(), 4096);

  const Position krk = PositionOf("8/8/8/4k3/8/8/8/KR6 w - - 0 1");
  const Position kqk = PositionOf("8/8/8/4k3/8/8/8/KQ6 w - - 0 1");
  EXPECT_EQ(LoadTablebases((folder / "missing").string()), 0);
  EXPECT_EQ(tablebasePieces, 0);
  EXPECT_FALSE(ShouldProbeTablebase(kqk, 10));
  EXPECT_EQ(LoadTablebases((folder / "empty").string()), 0);
  EXPECT_EQ(tablebasePieces, 0);
  EXPECT_EQ(LoadTablebases((folder / "renamed").string()), 0);  // the folder is left out
  EXPECT_EQ(tablebasePieces, 0);
  EXPECT_EQ(LoadTablebases((folder / "damaged").string()), 4);
  EXPECT_EQ(tablebasePieces, 3);
  EXPECT_TRUE(ProbeTablebase(kqk, 1));
  EXPECT_FALSE(ProbeTablebase(krk, 1));  // the library skipped the file cut short
  EXPECT_EQ(LoadTablebases("<empty>"), 0);
  EXPECT_FALSE(ShouldProbeTablebase(kqk, 10));
  EXPECT_EQ(LoadTablebases(""), 0);
  // A path of several folders, a missing one among them; then the same path again.
  const std::string path = (folder / "missing").string() + ":" + tables.string() + "::" + (folder / "empty").string();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(LoadTablebases(path), 74);
    EXPECT_EQ(tablebasePieces, 5);
    ASSERT_TRUE(ProbeTablebase(krk, 1));
    EXPECT_EQ(ProbeTablebase(krk, 1)->score, TB_WIN_SCORE - 1);
  }
  fs::remove_all(folder);
}

// The library has no locks of its own; every call goes through one. Two threads probing at once
// from freshly loaded tables, over many rounds, find what one thread finds.
TEST_F(TablebaseTest, TwoThreadsProbeWhatOneThreadProbes) {
  std::mt19937 random(17);
  std::vector<Position> positions;
  const char* kinds[] = {"KRvKN", "KBBvKN", "KRNvKR", "KPvKP", "KQvKR", "KBPvK", "KNNvK"};
  while (positions.size() < 400) {
    Position pos;
    const Placement placement = RandomPlacement(kinds[positions.size() % std::size(kinds)], random);
    if (SetupFromFen(pos, PlacementFen(placement)) == FenStatus::OK) positions.push_back(pos);
  }
  // Each thread counts its hits in a search record of its own, as search threads do.
  const auto probeAll = [&positions](std::size_t first, std::size_t step, std::vector<int>& scores) {
    SearchThread record;
    SearchThread* const saved = searchThread;
    searchThread = &record;
    for (std::size_t i = first; i < positions.size(); i += step) {
      const std::optional<TablebaseValue> value = ProbeTablebase(positions[i], 1);
      scores[i] = value ? value->score : -1;
    }
    searchThread = saved;
  };
  std::vector<int> alone(positions.size());
  probeAll(0, 1, alone);
  EXPECT_GT(std::count_if(alone.begin(), alone.end(), [](int s) { return s > TB_WIN_THRESHOLD; }), 50);
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(LoadTablebases(TestDataPath("syzygy")), 74);  // every table opens again on first use
    std::vector<int> together(positions.size());
    std::thread other(probeAll, 0, 2, std::ref(together));
    probeAll(1, 2, together);
    other.join();
    ASSERT_EQ(together, alone) << "round " << round;
  }
}

}  // namespace
