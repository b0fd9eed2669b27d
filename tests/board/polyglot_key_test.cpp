// Polyglot keys: the embedded random table equals the published one, and known keys match.
#include <gtest/gtest.h>

#include <fstream>

#include "board/polyglot_key.h"
#include "board/polyglot_random.h"
#include "board/position.h"
#include "board_test_util.h"
#include "engine_setup.h"

namespace {

class PolyglotKeyTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
};

TEST_F(PolyglotKeyTest, EmbeddedTableEqualsTheDataFile) {
  std::ifstream in(TestDataPath("polyglot/random64.txt"));
  std::string line;
  std::size_t i = 0;
  while (std::getline(in, line)) {
    ASSERT_LT(i, POLYGLOT_RANDOM.size());
    EXPECT_EQ(POLYGLOT_RANDOM[i], std::stoull(line, nullptr, 16)) << i;
    ++i;
  }
  EXPECT_EQ(i, POLYGLOT_RANDOM.size());
}

// The format's published example keys, including an en-passant square with a pawn ready
// (after f7f5) and the loss of castling rights.
TEST_F(PolyglotKeyTest, PublishedKeysAlongAGame) {
  TestLine line("");
  EXPECT_EQ(PolyglotKey(line.Last()), 0x463b96181691fc9cULL);
  const std::pair<const char*, std::uint64_t> steps[] = {
      {"e2e4", 0x823c9b50fd114196ULL}, {"d7d5", 0x0756b94461c50fb0ULL}, {"e4e5", 0x662fafb965db29d4ULL},
      {"f7f5", 0x22a48b5a8e47ff78ULL}, {"e1e2", 0x652a607ca3f242c1ULL}, {"e8f7", 0x00fdd303c946bdd9ULL},
  };
  for (const auto& [move, key] : steps) {
    ASSERT_TRUE(line.Play({move}));
    EXPECT_EQ(PolyglotKey(line.Last()), key) << move;
  }
}

}  // namespace
