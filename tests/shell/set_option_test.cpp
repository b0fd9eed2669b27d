// "setoption" through the real handler: each option reaches what it drives, announced values
// are clamped, and bad values are answered without harm.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include <string>

#include "engine_setup.h"
#include "eval/eval.h"
#include "search/search.h"
#include "shell/bench.h"
#include "shell/opening_book.h"
#include "shell/options.h"
#include "shell/set_option.h"
#include "shell/think.h"
#include "shell/uci.h"

namespace {

// Runs "setoption" and "uci" lines through the engine's real line handler with stdout captured,
// then checks both the exact replies and the globals each option writes: search parameters, the
// transposition table, the book, the clock overheads and the tables derived from tuning values.
// Setting a tuning option changes only its parameter, so tests that look at derived tables call
// BuildSearchStartTables or BuildReductionTables themselves. TearDown puts every option the tests
// touch back to its start value and rebuilds those tables, so the tests do not depend on their
// order. Lowered gives the lowercase form that FindOption is queried with.
std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class SetOptionTest : public testing::Test {
 protected:
  // Built once for the whole suite, since every test works on the same global engine state.
  static void SetUpTestSuite() { InitEngineTables(); }
  // Every test leaves the options as the engine starts with them.
  void TearDown() override {
    // These start values are what other tests assume: drawScore -5 and multiPv 1 are checked in
    // UnknownOrNamelessOptionsChangeNothing, and fpconst index 2 being 20 in
    // NumberListsReadOnlyTheNumbersGiven.
    Run({"setoption name Drawscore value -5", "setoption name MultiPV value 1",
         "setoption name use extensions value true", "setoption name Operator overhead seconds value 0",
         "setoption name Book File value sarvik.bin", "setoption name OwnBook value true",
         "setoption name lmr value true", "setoption name move number futility constant value 20",
         "setoption name ks quad formula multiplier value 3000", "setoption name lmr nonpv start centivalue value 40",
         "setoption name razor value 125 125 300", "setoption name fpconst value 8 12 20 30 50 75 125 188 313 469",
         "setoption name Hash value 32"});
    // The tuning options above only store parameters, so the derived tables must be rebuilt here
    // to match them.
    BuildReductionTables();
    BuildSearchStartTables();
  }
  // Returns everything the lines printed, in order, so tests can compare whole replies.
  static std::string Run(std::initializer_list<std::string> lines) {
    testing::internal::CaptureStdout();
    for (const std::string& line : lines) ExecuteLine(line);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(SetOptionTest, AnnouncedSpinsAreClampedAndShownByUci) {
  Run({"setoption name Drawscore value 10"});
  EXPECT_EQ(searchParams.drawScore, 10);
  // With drawScore 10 the sign follows the ply parity: ply 0 gives -10, ply 1 gives 10.
  EXPECT_EQ(RepetitionScore(0), -10);  // the side that repeats at an even ply
  EXPECT_EQ(RepetitionScore(1), 10);
  EXPECT_NE(Run({"uci"}).find("option name Drawscore type spin default 10 min -50 max 50\n"), std::string::npos);
  // The name matches in any case, and 999 is clamped to the maximum 50.
  Run({"setoption name drawscore value 999"});
  EXPECT_EQ(searchParams.drawScore, 50);
  Run({"setoption name Drawscore value -70"});
  EXPECT_EQ(searchParams.drawScore, -50);
  // A non-number is refused with this reply and the earlier -50 is kept.
  EXPECT_EQ(Run({"setoption name Drawscore value none"}), "info string drawscore needs a number, not \"none\"\n");
  EXPECT_EQ(searchParams.drawScore, -50);
  Run({"setoption name Operator overhead seconds value 99"});
  EXPECT_EQ(operatorOverheadSeconds, 20);
  Run({"setoption name MultiPV value 0"});
  EXPECT_EQ(searchParams.multiPv, 1);
  Run({"setoption name MultiPV value 500"});
  EXPECT_EQ(searchParams.multiPv, 99);
  Run({"setoption name MultiPV value 3"});
  EXPECT_EQ(searchParams.multiPv, 3);
  // The announced default follows the current value, so it reads 3 after the set above.
  EXPECT_NE(Run({"uci"}).find("option name MultiPV type spin default 3 min 1 max 99\n"), std::string::npos);
}

// One table drives "uci" and "setoption": every announced row is listed in the table's order
// with its type, a hidden one is not, and every row with an integer value takes the ends of
// its range as given and clamps what lies beyond them; checks take true and false.
TEST_F(SetOptionTest, EveryRowOfTheTableIsAnnouncedAndTakesItsRange) {
  const std::string uci = Run({"uci"});
  std::size_t previous = 0;
  for (const EngineOption& option : ENGINE_OPTIONS) {
    const std::string name(option.name);
    const std::string head = "option name " + name + " type ";
    const std::size_t at = uci.find(head);
    if (option.type == OptionType::HIDDEN) {
      EXPECT_EQ(at, std::string::npos) << name;
      continue;
    }
    ASSERT_NE(at, std::string::npos) << name;
    // Each row must be found past the previous one, which checks the announced order.
    EXPECT_GT(at, previous) << name;
    previous = at;
    const char* type[] = {"check", "spin", "string", "button"};
    // The announced type is compared on its first four letters, picked by the OptionType value, so
    // the enum order must match this array.
    EXPECT_EQ(uci.compare(at + head.size(), 4, type[static_cast<int>(option.type)], 4), 0) << name;
    ASSERT_NE(FindOption(Lowered(name)), nullptr) << name;
  }
  for (const EngineOption& option : ENGINE_OPTIONS) {
    if (option.value == nullptr || option.name == "Hash" || option.min == std::numeric_limits<int>::min()) continue;
    const std::string set = "setoption name " + std::string(option.name) + " value ";
    const int saved = *option.value;
    // Rows sharing the first row's setter are treated like checks: "TRUE" in capitals gives 1 and
    // "false" gives 0.
    if (option.type == OptionType::CHECK || option.set == ENGINE_OPTIONS[0].set) {
      Run({set + "TRUE"});
      EXPECT_EQ(*option.value, 1) << option.name;
      Run({set + "false"});
      EXPECT_EQ(*option.value, 0) << option.name;
    } else {
      // Both ends and one past each; computed in long long so min - 1 and max + 1 cannot overflow
      // int. For MultiPV, 1, 99, 0 and 100 should leave 1, 99, 1 and 99.
      for (const long long value : {0LL + option.min, 0LL + option.max, option.min - 1LL, option.max + 1LL}) {
        Run({set + std::to_string(value)});
        EXPECT_EQ(*option.value, std::clamp<long long>(value, option.min, option.max)) << option.name;
      }
    }
    // Puts back the value read before, so later rows and tests see it unchanged.
    Run({set + std::to_string(saved)});
  }
}

TEST_F(SetOptionTest, ChecksTakeTrueOrFalseInAnyCase) {
  Run({"setoption name use extensions value FALSE"});
  EXPECT_EQ(searchParams.useExtensions, 0);
  // An unknown check argument is answered and the value stays 0.
  EXPECT_EQ(Run({"setoption name use extensions value maybe"}),
            "info string maybe not recognized as checkbox argument\n");
  EXPECT_EQ(searchParams.useExtensions, 0);
  Run({"setoption name Use Extensions value true"});
  EXPECT_EQ(searchParams.useExtensions, 1);
  // The reply echoes the name as typed, in capitals here.
  EXPECT_EQ(Run({"setoption name LMR value false"}), "info string LMR set to false\n");
  EXPECT_EQ(searchParams.lmrEnabled, 0);
}

TEST_F(SetOptionTest, UnknownOrNamelessOptionsChangeNothing) {
  // The unknown name is echoed in lowercase.
  EXPECT_EQ(Run({"setoption name Foo Bar value 1"}), "info string foo bar not recognized\n");
  EXPECT_EQ(Run({"setoption value 3"}), "info string setoption needs a name\n");
  EXPECT_EQ(Run({"setoption"}), "info string setoption needs a name\n");
  EXPECT_EQ(searchParams.drawScore, -5);
  EXPECT_EQ(searchParams.multiPv, 1);
}

TEST_F(SetOptionTest, HashSizesTheTableOrTurnsItOff) {
  // Zero or any negative size frees the table and reports it off.
  EXPECT_EQ(Run({"setoption name Hash value 0"}), "info string Hash tables turned OFF\n");
  EXPECT_EQ(transTable.clusterCount, 0U);
  EXPECT_EQ(hashMegabytes, 0);
  EXPECT_EQ(Run({"setoption name Hash value -7"}), "info string Hash tables turned OFF\n");
  EXPECT_EQ(Run({"setoption name Hash value 1"}), "info string Hash table size is now 1 meg\n");
  EXPECT_EQ(transTable.clusterCount, 16384U);  // 0.51 x 16384 clusters of 64 bytes, rounded up to a power of two
  EXPECT_EQ(Run({"setoption name hash value 100"}), "info string Hash table size is now 100 meg\n");
  EXPECT_EQ(transTable.clusterCount, 1048576U);
  // A direct negative request returns 0 and leaves no storage.
  EXPECT_EQ(AllocateHashTable(-1), 0);
  EXPECT_EQ(transTable.storage, nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
// Defined under AddressSanitizer, detected either by the gcc macro or by the clang feature check,
// and used to leave out the address-space test.
#define SARVIK_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SARVIK_SANITIZED_ALLOCATOR 1
#endif
#endif

#ifndef SARVIK_SANITIZED_ALLOCATOR
// The process's virtual size in bytes.
std::size_t VirtualSize() {
  // The first field of statm is the total size in pages; a file that cannot be opened or read
  // gives 0.
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  unsigned long pages = 0;
  if (file != nullptr) {
    if (std::fscanf(file, "%lu", &pages) != 1) pages = 0;
    std::fclose(file);
  }
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// With the address space capped, a large request falls back to the largest half that fits
// instead of ending the process. (The sanitizer's allocator reserves far more address
// space than the cap, so this runs only in plain builds.)
TEST_F(SetOptionTest, HashFallsBackToHalfSizesWhenMemoryIsShort) {
  // Freed first, so the measured size does not include the old table.
  EXPECT_EQ(AllocateHashTable(0), 0);  // free the table before measuring
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  rlimit capped = old;
  // 300 MB above the present size leaves room for 256 MB but not for any larger power of two.
  capped.rlim_cur = VirtualSize() + (300UL << 20);  // room for a table of 256 MB at most
  ASSERT_EQ(setrlimit(RLIMIT_AS, &capped), 0);
  testing::internal::CaptureStderr();
  // 2048 MB cannot fit under the cap, so the request must shrink and say so on stderr.
  const int obtained = AllocateHashTable(2048);
  const std::string err = testing::internal::GetCapturedStderr();
  // The old limit is restored before any check, so later allocations in the process are not
  // capped.
  ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);
  EXPECT_GE(obtained, 1);
  EXPECT_LT(obtained, 2048);
  EXPECT_NE(err.find("Hash table too big\n"), std::string::npos);
  EXPECT_GT(transTable.clusterCount, 0U);
}
#endif

TEST_F(SetOptionTest, BookFileKeepsItsCaseAndBlanks) {
  EXPECT_EQ(Run({"setoption name Book File value Books/My Openings.bin"}),
            "info string book file is Books/My Openings.bin\n");
  // The name keeps its capitals and blanks; the next line shows the word "value" inside a name is
  // kept too.
  EXPECT_STREQ(bookFileName.data(), "Books/My Openings.bin");
  Run({"setoption name book file value a name value.bin"});
  EXPECT_STREQ(bookFileName.data(), "a name value.bin");
}

TEST_F(SetOptionTest, OwnBookAndBookFileOpenAndCloseTheBook) {
  const std::string book = std::string(SARVIK_TEST_DATA) + "/books/gm2001.bin";
  Run({"setoption name Book File value " + book});
  EXPECT_TRUE(BookIsOpen());
  Run({"setoption name OwnBook value false"});
  EXPECT_FALSE(BookIsOpen());
  Run({"setoption name Book File value " + book});  // a new name does not override OwnBook
  EXPECT_FALSE(BookIsOpen());
  Run({"setoption name OwnBook value TRUE"});
  EXPECT_TRUE(BookIsOpen());
  // A file that cannot be opened leaves the book closed even with OwnBook on.
  Run({"setoption name Book File value " + book + ".missing"});
  EXPECT_FALSE(BookIsOpen());
}

TEST_F(SetOptionTest, TuningParametersReachTheTablesBuiltFromThem) {
  Run({"setoption name move number futility constant value 10"});
  // The option alone does not change moveNumberTerm; the rebuild does. With constant 10, index 0
  // becomes 30 and index 16 becomes -10.
  BuildSearchStartTables();
  EXPECT_EQ(moveNumberTerm[0], 30);
  EXPECT_EQ(moveNumberTerm[16], -10);
  Run({"setoption name move number futility constant value 99999999999"});
  EXPECT_EQ(searchParams.moveNumberFutilityConstant, 1000000);  // saturated, so margin sums cannot overflow

  // A copy of row 1, taken before the start value changes.
  const auto before = lmrTable[1];
  Run({"setoption name lmr nonpv start centivalue value 140"});
  // The value is given in hundredths, so 140 is stored as 1.4.
  EXPECT_DOUBLE_EQ(searchParams.lmrNonPvStart, 1.4);
  BuildReductionTables();
  // Raising the start from 0.4 to 1.4 adds one reduction at this entry.
  EXPECT_EQ(lmrTable[1][0][1], before[0][1] + 1);
  Run({"setoption name lmr nonpv start centivalue value 100000"});
  BuildReductionTables();
  EXPECT_EQ(lmrTable[1][24][127], 127);  // clamped into the table's range

  // The king safety curve is rebuilt when the option is set, with no build call: doubling the
  // multiplier from 3000 to 6000 raises entry 20.
  const int attacked = evalTables.kingSafetyCurve[20];
  Run({"setoption name ks quad formula multiplier value 6000"});
  EXPECT_GT(evalTables.kingSafetyCurve[20], attacked);
}

// "Clear Hash" forgets what searches learnt: the table, killers, history and gains, the
// evaluation cache and the pawn table.
TEST_F(SetOptionTest, ClearHashForgetsWhatSearchesLearnt) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ -"), FenStatus::OK);
  // A small table keeps the scan over every cluster short.
  Run({"setoption name Hash value 4"});
  SearchRequest request{};
  request.depthCap = 8;
  request.budget = request.hardLimit = 1e6;
  request.allowed = AllLegalMoves(pos);
  benchRunning = quietSearch = 1;  // the search must not read the test's input
  Think(pos, request);
  benchRunning = quietSearch = 0;
  // Counts the entries with a nonzero key across every cluster.
  const auto entries = [] {
    int count = 0;
    for (std::uint64_t i = 0; i < transTable.clusterCount; ++i)
      for (const HashEntry& entry : transTable.storage[i].entries) count += EntryKey(entry) != 0;
    return count;
  };
  int cached = 0;
  ASSERT_GT(entries(), 0);
  Run({"setoption name Clear Hash"});
  EXPECT_EQ(entries(), 0);
  // The evaluation cache no longer holds the searched position.
  EXPECT_FALSE(ProbeEvalCache(pos.key, cached));
  const SearchThread& thread = mainThread;
  for (int ply = 0; ply < MAX_PLY; ++ply) {
    EXPECT_EQ(thread.mainKillers[ply], (std::array<Move, 2>{0, 0}));
    EXPECT_EQ(thread.evasionKillers[ply], (std::array<Move, 2>{0, 0}));
  }
  for (int side = 0; side < 2; ++side)
    for (int kind = 0; kind < 8; ++kind)
      for (int to = 0; to < 64; ++to) {
        ASSERT_EQ(thread.historyCut[side][kind][to] + thread.historyOther[side][kind][to], 0U);
        // Every gain entry goes back to 20; (to + 9) % 64 samples one from-square for each
        // to-square.
        ASSERT_EQ(thread.gainTable[side][kind][to][(to + 9) % 64], 20);
      }
  for (const PawnEntry& entry : mainEvalCaches.pawnTable) ASSERT_EQ(entry.keyLow | entry.keyHigh, 0U);
}

// "Move Overhead" is a spin of 0 to 5000 milliseconds.
TEST_F(SetOptionTest, MoveOverheadIsClampedToItsRange) {
  // The range is 0 to 5000 milliseconds, so the next two sets clamp to 5000 and 0.
  Run({"setoption name Move Overhead value 250"});
  EXPECT_EQ(moveOverheadMs, 250);
  Run({"setoption name move overhead value 99999"});
  EXPECT_EQ(moveOverheadMs, 5000);
  Run({"setoption name Move Overhead value -3"});
  EXPECT_EQ(moveOverheadMs, 0);
}

TEST_F(SetOptionTest, NumberListsReadOnlyTheNumbersGiven) {
  BuildSearchStartTables();
  // Two numbers fill the first two margins; index 9 ends up 200 too, the last number given.
  Run({"setoption name razor value 100 200"});
  EXPECT_EQ(razorMargins[0], 100);
  EXPECT_EQ(razorMargins[1], 200);
  EXPECT_EQ(razorMargins[9], 200);
  // No value, or an empty one, leaves the margins as they were.
  Run({"setoption name razor"});
  Run({"setoption name razor value"});
  EXPECT_EQ(razorMargins[9], 200);
  // Here the margins past the numbers given keep their values: index 2 stays at the 20 set in
  // TearDown.
  Run({"setoption name fpconst value 1 2"});
  EXPECT_EQ(fpConstMargins[1], 2);
  EXPECT_EQ(fpConstMargins[2], 20);
  Run({"setoption name futility margins value 1 2 3"});
  // These margins are filled from index 2, so 1, 2, 3 land in indexes 2, 3 and 4.
  EXPECT_EQ(futilityMargin[2], 1);
  EXPECT_EQ(futilityMargin[4], 3);
  EXPECT_EQ(futilityMargin[5], 86);  // untouched after the last search start
  Run({"setoption name futility margins"});
  EXPECT_EQ(futilityMargin[2], 1);
  BuildSearchStartTables();
  EXPECT_EQ(futilityMargin[2], 50);  // every search start replaces them
}

}  // namespace
