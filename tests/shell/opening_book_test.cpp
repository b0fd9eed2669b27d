// The opening book: real books along their lines, the weight rules with a fixed seed,
// damaged and missing files, OwnBook, and the engine answering from its book over a pipe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/board_test_util.h"
#include "board/polyglot_key.h"
#include "engine_process.h"
#include "engine_setup.h"
#include "random_move.h"
#include "shell/opening_book.h"
#include "shell/options.h"

namespace {

// A file under the test temp directory, named per process so parallel runs don't collide.
std::string TempPath(const std::string& name) {
  return testing::TempDir() + "sarvik_book_" + std::to_string(getpid()) + "_" + name;
}

// Polyglot move field from coordinate text, or with an explicit promotion code.
std::uint16_t BookMove(const std::string& text, int promotion = -1) {
  const int from = (text[0] - 'a') + 8 * (text[1] - '1');
  const int to = (text[2] - 'a') + 8 * (text[3] - '1');
  if (promotion < 0) promotion = text.size() > 4 ? static_cast<int>(std::string("nbrq").find(text[4])) + 1 : 0;
  return static_cast<std::uint16_t>(promotion << 12 | from << 6 | to);
}

struct RawEntry {
  std::uint64_t key;
  std::uint16_t move;
  std::uint16_t weight;
};

// Writes the entries in the given order (callers sort them), then `tail` extra bytes.
std::string WriteBook(const std::string& name, const std::vector<RawEntry>& entries, const std::string& tail = "") {
  const std::string path = TempPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const RawEntry& e : entries) {
    unsigned char bytes[16] = {};
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(e.key >> (56 - 8 * i));
    bytes[8] = static_cast<unsigned char>(e.move >> 8);
    bytes[9] = static_cast<unsigned char>(e.move);
    bytes[10] = static_cast<unsigned char>(e.weight >> 8);
    bytes[11] = static_cast<unsigned char>(e.weight);
    out.write(reinterpret_cast<const char*>(bytes), 16);
  }
  out << tail;
  return path;
}

// The whole book read straightforwardly: key -> (Polyglot move text, weight) for weights > 0.
using Reference = std::multimap<std::uint64_t, std::pair<std::string, int>>;
Reference ReadReference(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Reference reference;
  for (std::size_t at = 0; at + 16 <= data.size(); at += 16) {
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) key = key << 8 | data[at + static_cast<std::size_t>(i)];
    const int move = data[at + 8] << 8 | data[at + 9];
    const int weight = data[at + 10] << 8 | data[at + 11];
    const int from = (move >> 6) & 63, to = move & 63, promotion = (move >> 12) & 7;
    std::string text = {static_cast<char>('a' + from % 8), static_cast<char>('1' + from / 8),
                        static_cast<char>('a' + to % 8), static_cast<char>('1' + to / 8)};
    if (promotion) text += "nbrq"[promotion - 1];
    if (weight > 0) reference.insert({key, {text, weight}});
  }
  return reference;
}

// A move in the book's notation: castling as the king taking its rook.
std::string PolyglotText(Move move) {
  char text[8];
  MoveToText(move, text);
  if (MoveKindOf(move) == MOVE_CASTLE) text[2] = text[2] == 'g' ? 'h' : 'a';
  return text;
}

std::string Text(Move move) {
  char text[8];
  MoveToText(move, text);
  return text;
}

bool IsLegal(const Position& pos, Move move) {
  Move list[MAX_MOVES];
  const int count = GenerateAll(pos, list);
  return std::find(list, list + count, move) != list + count && MoveIsLegal(pos, move);
}

class OpeningBookTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
  void SetUp() override {
    savedName = bookFileName;
    savedOwnBook = ownBook;
    savedBestLine = bestLine;
    bestLine = 1;
    SeedBookRandom(20240611);
  }
  // Leaves no book open for the other tests of the program.
  void TearDown() override {
    ownBook = 0;
    OpenBook();
    bookFileName = savedName;
    ownBook = savedOwnBook;
    bestLine = savedBestLine;
  }
  static void UseBook(const std::string& path) {
    ASSERT_LT(path.size(), bookFileName.size());
    bookFileName.fill('\0');
    std::copy(path.begin(), path.end(), bookFileName.begin());
    ownBook = 1;
    OpenBook();
  }
  // How often each move text is chosen in `draws` probes.
  static std::map<std::string, int> Tally(const Position& pos, int draws) {
    std::map<std::string, int> tally;
    for (int i = 0; i < draws; ++i) ++tally[Text(ProbeBook(pos))];
    return tally;
  }
  std::array<char, 4096> savedName{};
  int savedOwnBook = 0;
  int savedBestLine = 0;
};

TEST_F(OpeningBookTest, RealBooksAnswerTheStartPosition) {
  TestLine start("");
  ASSERT_EQ(PolyglotKey(start.Last()), 0x463b96181691fc9cULL);
  // gm2001 has one top move (e2e4); performance.bin three of equal weight.
  const std::pair<const char*, std::set<std::string>> books[] = {{"books/gm2001.bin", {"e2e4"}},
                                                                 {"books/performance.bin", {"e2e4", "d2d4", "c2c4"}}};
  for (const auto& [book, top] : books) {
    UseBook(TestDataPath(book));
    ASSERT_TRUE(BookIsOpen()) << book;
    std::set<std::string> played;
    for (const auto& entry : Tally(start.Last(), 300)) played.insert(entry.first);
    EXPECT_EQ(played, top) << book;
  }
}

// Random games that follow the book while it answers, with some moves off the book: every
// answer is legal and one of the book's entries for the position, and there is an answer
// exactly when the book has a weighted entry.
TEST_F(OpeningBookTest, AnswersAlongBookLinesAreLegalBookEntries) {
  bestLine = 0;
  std::mt19937 random(7);
  for (const char* book : {"books/gm2001.bin", "books/performance.bin"}) {
    const Reference reference = ReadReference(TestDataPath(book));
    UseBook(TestDataPath(book));
    int answers = 0, castles = 0;
    for (int game = 0; game < 150; ++game) {
      TestLine line("");
      for (int ply = 0; ply < 60; ++ply) {
        const Position& pos = line.Last();
        const auto [first, last] = reference.equal_range(PolyglotKey(pos));
        const Move move = ProbeBook(pos);
        ASSERT_EQ(move != 0, first != last) << book << " game " << game << " ply " << ply;
        Move next = move;
        if (move != 0) {
          ++answers;
          castles += MoveKindOf(move) == MOVE_CASTLE;
          ASSERT_TRUE(IsLegal(pos, move)) << Text(move);
          EXPECT_TRUE(std::any_of(first, last, [&](const auto& e) { return e.second.first == PolyglotText(move); }))
              << book << " " << Text(move);
        }
        if (next == 0 || random() % 8 == 0) next = RandomLegalMove(pos, random);
        if (next == 0) break;
        ASSERT_TRUE(line.Play({Text(next)}));
      }
    }
    EXPECT_GT(answers, 1000) << book;
    EXPECT_GT(castles, 0) << book;
  }
}

TEST_F(OpeningBookTest, CastlingEntriesBecomeTheCastlingMove) {
  const std::pair<const char*, Move> cases[] = {{"e1h1", WHITE_CASTLE_KING_SIDE},
                                                {"e1a1", WHITE_CASTLE_QUEEN_SIDE},
                                                {"e8h8", BLACK_CASTLE_KING_SIDE},
                                                {"e8a8", BLACK_CASTLE_QUEEN_SIDE}};
  for (const auto& [text, castle] : cases) {
    const bool white = text[1] == '1';
    TestLine line(white ? "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq -"
                        : "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq -");
    UseBook(WriteBook("castle", {{PolyglotKey(line.Last()), BookMove(text), 1}}));
    EXPECT_EQ(ProbeBook(line.Last()), castle) << text;
  }
}

TEST_F(OpeningBookTest, PromotionEntriesNameTheirPiece) {
  TestLine line("4k3/P7/8/8/8/8/8/4K3 w - -");
  const std::uint64_t key = PolyglotKey(line.Last());
  for (const char* text : {"a7a8n", "a7a8b", "a7a8r", "a7a8q"}) {
    UseBook(WriteBook("promotion", {{key, BookMove(text), 1}}));
    EXPECT_EQ(Text(ProbeBook(line.Last())), text);
  }
  // No promotion piece, or an undefined one, is no legal move: the book is broken.
  for (const int code : {0, 5, 7}) {
    UseBook(WriteBook("promotion", {{key, BookMove("a7a8", code), 1}}));
    EXPECT_EQ(ProbeBook(line.Last()), 0) << code;
  }
}

TEST_F(OpeningBookTest, WeightsChooseTheMove) {
  TestLine start("");
  const std::uint64_t key = PolyglotKey(start.Last());
  // Weights 3 and 1 (the lighter one first): Best Line always plays the heavier; without
  // it, three times in four.
  UseBook(WriteBook("weights", {{key, BookMove("d2d4"), 1}, {key, BookMove("e2e4"), 3}}));
  EXPECT_EQ(Tally(start.Last(), 500), (std::map<std::string, int>{{"e2e4", 500}}));
  bestLine = 0;
  std::map<std::string, int> tally = Tally(start.Last(), 4000);
  EXPECT_EQ(tally["e2e4"] + tally["d2d4"], 4000);
  EXPECT_GT(tally["e2e4"], 2800);
  EXPECT_LT(tally["e2e4"], 3200);
  // Two equal top weights share Best Line's draws; the lighter move is never played.
  bestLine = 1;
  UseBook(WriteBook("weights", {{key, BookMove("e2e4"), 5}, {key, BookMove("g1f3"), 2}, {key, BookMove("d2d4"), 5}}));
  tally = Tally(start.Last(), 4000);
  EXPECT_EQ(tally["e2e4"] + tally["d2d4"], 4000);
  EXPECT_GT(tally["e2e4"], 1800);
  EXPECT_LT(tally["e2e4"], 2200);
  // Full 16-bit weights add up without overflow.
  bestLine = 0;
  UseBook(WriteBook("weights", {{key, BookMove("e2e4"), 0xFFFF}, {key, BookMove("d2d4"), 0xFFFF}}));
  tally = Tally(start.Last(), 2000);
  EXPECT_GT(tally["e2e4"], 800);
  EXPECT_GT(tally["d2d4"], 800);
}

TEST_F(OpeningBookTest, SeedFixesTheChoices) {
  TestLine start("");
  UseBook(TestDataPath("books/gm2001.bin"));
  bestLine = 0;
  const auto draw = [&] {
    std::string moves;
    for (int i = 0; i < 60; ++i) moves += Text(ProbeBook(start.Last()));
    return moves;
  };
  SeedBookRandom(99);
  const std::string first = draw();
  SeedBookRandom(99);
  EXPECT_EQ(draw(), first);
  EXPECT_NE(first.find("e2e4"), std::string::npos);
  EXPECT_NE(first.find("d2d4"), std::string::npos);
}

TEST_F(OpeningBookTest, ZeroWeightsAndIllegalEntries) {
  TestLine start("");
  const std::uint64_t key = PolyglotKey(start.Last());
  // Weight-0 entries are skipped unchecked, even an impossible one.
  UseBook(WriteBook("rules", {{key, BookMove("e2e5"), 0}, {key, BookMove("e2e4"), 0}, {key, BookMove("d2d4"), 1}}));
  EXPECT_EQ(Tally(start.Last(), 50), (std::map<std::string, int>{{"d2d4", 50}}));
  UseBook(WriteBook("rules", {{key, BookMove("e2e4"), 0}, {key, BookMove("d2d4"), 0}}));
  EXPECT_EQ(ProbeBook(start.Last()), 0);
  // One weighted entry that is not legal (wrong side, impossible step) spoils the others.
  for (const char* bad : {"e7e5", "e2e5", "e1g1"}) {
    UseBook(WriteBook("rules", {{key, BookMove("e2e4"), 10}, {key, BookMove(bad), 1}}));
    EXPECT_EQ(ProbeBook(start.Last()), 0) << bad;
  }
}

// The first entry of the key's run is found wherever the run lies: the heavier move sits at
// one end of a 40-entry run placed at the start, middle or end of 1000 entries.
TEST_F(OpeningBookTest, RunsAreFoundWhereverTheyLie) {
  TestLine start("");
  const std::uint64_t key = PolyglotKey(start.Last());
  std::mt19937_64 random(3);
  enum Place { FIRST, MIDDLE, LAST };
  for (const Place place : {FIRST, MIDDLE, LAST}) {
    for (const bool heavyFirst : {true, false}) {
      std::vector<RawEntry> entries;
      for (int i = 0; i < 960; ++i) {
        const std::uint64_t distance = 1 + random() % (std::uint64_t{1} << 40);
        const bool above = place == FIRST || (place == MIDDLE && i % 2 == 0);
        entries.push_back({above ? key + distance : key - distance, BookMove("a2a3"), 7});
      }
      for (int i = 0; i < 40; ++i) entries.push_back({key, BookMove(i % 2 ? "b2b3" : "g2g3"), 1});
      RawEntry& heavy = entries[heavyFirst ? 960 : 999];
      heavy.move = BookMove("e2e4");
      heavy.weight = 2;
      std::stable_sort(entries.begin(), entries.end(),
                       [](const RawEntry& a, const RawEntry& b) { return a.key < b.key; });
      UseBook(WriteBook("runs", entries));
      EXPECT_EQ(Tally(start.Last(), 40), (std::map<std::string, int>{{"e2e4", 40}})) << place << heavyFirst;
    }
  }
}

TEST_F(OpeningBookTest, KeysBeyondTheEntriesAndPartialEntries) {
  TestLine start("");
  const std::uint64_t key = PolyglotKey(start.Last());
  const Position& pos = start.Last();
  // Absent keys below, between and above the entries.
  UseBook(WriteBook("edges", {{key - 1, BookMove("e2e4"), 1}, {key + 1, BookMove("e2e4"), 1}}));
  EXPECT_EQ(ProbeBook(pos), 0);
  UseBook(WriteBook("edges", {{key + 1, BookMove("e2e4"), 1}}));
  EXPECT_EQ(ProbeBook(pos), 0);
  UseBook(WriteBook("edges", {{key - 2, BookMove("d2d4"), 1}, {key - 1, BookMove("d2d4"), 1}}));
  EXPECT_EQ(ProbeBook(pos), 0);
  // Trailing bytes short of an entry are no entry; the whole entries before them count.
  UseBook(WriteBook("edges", {{key - 1, BookMove("d2d4"), 1}, {key, BookMove("e2e4"), 1}}, "12345"));
  EXPECT_EQ(Text(ProbeBook(pos)), "e2e4");
  UseBook(WriteBook("edges", {{key - 1, BookMove("d2d4"), 1}},
                    std::string("\x46\x3b\x96\x18\x16\x91\xfc\x9c\x03\x1c", 10)));
  EXPECT_EQ(ProbeBook(pos), 0);
}

TEST_F(OpeningBookTest, DamagedAndMissingFilesGiveNoMove) {
  TestLine start("");
  UseBook(WriteBook("empty", {}));
  EXPECT_TRUE(BookIsOpen());
  EXPECT_EQ(ProbeBook(start.Last()), 0);
  UseBook(TempPath("no_such_book"));
  EXPECT_FALSE(BookIsOpen());
  EXPECT_EQ(ProbeBook(start.Last()), 0);
  UseBook(testing::TempDir());  // a directory
  EXPECT_EQ(ProbeBook(start.Last()), 0);
  // A real book cut mid-entry, and random bytes: whatever comes back is legal.
  std::ifstream in(TestDataPath("books/gm2001.bin"), std::ios::binary);
  std::string cut(16 * 7500 + 9, '\0');
  in.read(cut.data(), static_cast<std::streamsize>(cut.size()));
  std::mt19937 random(11);
  std::string noise(40000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  for (const std::string& path : {WriteBook("cut", {}, cut), WriteBook("noise", {}, noise)}) {
    UseBook(path);
    for (int game = 0; game < 20; ++game) {
      TestLine line("");
      for (int ply = 0; ply < 20; ++ply) {
        const Move move = ProbeBook(line.Last());
        if (move != 0) {
          EXPECT_TRUE(IsLegal(line.Last(), move)) << Text(move);
        }
        const Move next = RandomLegalMove(line.Last(), random);
        if (next == 0) break;
        ASSERT_TRUE(line.Play({Text(next)}));
      }
    }
  }
}

TEST_F(OpeningBookTest, OwnBookOffMeansNoBook) {
  TestLine start("");
  UseBook(TestDataPath("books/gm2001.bin"));
  EXPECT_EQ(Text(ProbeBook(start.Last())), "e2e4");
  ownBook = 0;  // not reopened yet: the probe itself declines
  EXPECT_EQ(ProbeBook(start.Last()), 0);
  OpenBook();
  EXPECT_FALSE(BookIsOpen());
  ownBook = 1;
  OpenBook();
  EXPECT_TRUE(BookIsOpen());
  EXPECT_EQ(Text(ProbeBook(start.Last())), "e2e4");
}

// The engine opens "sarvik.bin" in its working directory at start-up.
class EngineBookTest : public testing::Test {
 protected:
  void SetUp() override {
    saved = std::filesystem::current_path();
    withBook = TempPath("with_book");
    withoutBook = TempPath("without_book");
    std::filesystem::create_directories(withBook);
    std::filesystem::create_directories(withoutBook);
    std::filesystem::copy_file(TestDataPath("books/gm2001.bin"), withBook + "/sarvik.bin",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(withBook);
    std::filesystem::remove_all(withoutBook);
  }
  static EngineRun RunIn(const std::string& dir, const std::string& input) {
    std::filesystem::current_path(dir);
    return RunEngine(input);
  }
  static std::vector<std::string> Starting(const std::string& out, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : Lines(out))
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
  std::filesystem::path saved;
  std::string withBook, withoutBook;
};

TEST_F(EngineBookTest, BookMoveIsPlayedWithoutASearch) {
  EngineRun run = RunIn(withBook, "position startpos\ngo depth 6\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Starting(run.out, "info depth").size(), 0U);
  EXPECT_EQ(Starting(run.out, "bestmove "), std::vector<std::string>{"bestmove e2e4"});
  // Out of the book the search runs as usual.
  run = RunIn(withBook, "position fen 4k3/8/8/8/8/8/4P3/4K3 w - -\ngo depth 3\n");
  EXPECT_EQ(Starting(run.out, "info depth 3 ").size(), 1U);
  run = RunIn(withoutBook, "position startpos\ngo depth 3\n");
  EXPECT_EQ(Starting(run.out, "info depth 3 ").size(), 1U);
}

TEST_F(EngineBookTest, AnalysisAndSearchmovesBypassTheBook) {
  EngineRun run = RunIn(withBook, "position startpos\ngo infinite\nstop\n");
  EXPECT_GE(Starting(run.out, "info depth 1").size(), 1U);
  EXPECT_EQ(Starting(run.out, "bestmove ").size(), 1U);
  run = RunIn(withBook, "position startpos\ngo depth 3 searchmoves h2h3\n");
  EXPECT_EQ(Starting(run.out, "info depth 3 ").size(), 1U);
  ASSERT_EQ(Starting(run.out, "bestmove ").size(), 1U);
  EXPECT_EQ(Starting(run.out, "bestmove ")[0].substr(0, 13), "bestmove h2h3");
}

TEST_F(EngineBookTest, BenchIgnoresTheBook) {
  const auto signature = [](const std::string& out) {
    const std::vector<std::string> lines = Starting(out, "Nodes searched: ");
    return lines.empty() ? std::string() : lines.back();
  };
  const std::string with = signature(RunIn(withBook, "bench 3\n").out);
  EXPECT_FALSE(with.empty());
  EXPECT_EQ(with, signature(RunIn(withoutBook, "bench 3\n").out));
  // After the bench the book answers again.
  const EngineRun run = RunIn(withBook, "bench 1\nposition startpos\ngo depth 6\n");
  EXPECT_EQ(Starting(run.out, "bestmove "), std::vector<std::string>{"bestmove e2e4"});
}

}  // namespace
