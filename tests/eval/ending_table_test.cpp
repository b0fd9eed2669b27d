// The material-signature table: every listed signature and its colour swap found from real
// positions, one slot for symmetric signatures, misses, and the fatal conflict.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "board/position.h"
#include "engine_setup.h"
#include "eval/eval.h"
#include "piece_placement.h"

namespace {

class EndingTableTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitEngineTables();
    BuildEndingTable();
  }

  // The material key of a real position with the signature's pieces: White's letters on
  // b3, d3, f3 and Black's on b6, d6, f6 (after the swap, if asked), kings on h1 and h8: no check.
  static std::uint64_t MaterialKeyOf(std::string_view signature, bool swapColours) {
    Placement placement = {{{H1, 'K'}, {H8, 'k'}}, true};
    int whiteSquare = B3, blackSquare = B6;
    for (const char letter : signature) {
      const bool white = (std::isupper(static_cast<unsigned char>(letter)) != 0) != swapColours;
      const char placed = static_cast<char>(white ? std::toupper(letter) : std::tolower(letter));
      int& square = white ? whiteSquare : blackSquare;
      placement.pieces.push_back({square, placed});
      square += 2;  // b, then d, then f
    }
    Position pos;
    const std::string fen = PlacementFen(placement);
    EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
    return pos.materialKey;
  }
};

TEST_F(EndingTableTest, EveryRowAndItsColourSwapIsFoundFromARealPosition) {
  int rows = 0;
  for (const EndingSpec& row : ENDING_SPECS) {
    if (row.signature.starts_with('-')) break;
    ++rows;
    const EndingEntry* entry = ProbeEndingTable(MaterialKeyOf(row.signature, false));
    ASSERT_NE(entry, nullptr) << "\"" << row.signature << "\"";
    EXPECT_EQ(entry->scale, row.scale) << row.signature;
    EXPECT_EQ(entry->bonus, row.bonus) << row.signature;
    EXPECT_EQ(entry->evaluator, row.evaluator) << row.signature;
    const EndingEntry* swapped = ProbeEndingTable(MaterialKeyOf(row.signature, true));
    ASSERT_NE(swapped, nullptr) << "swap of \"" << row.signature << "\"";
    EXPECT_EQ(swapped->scale, row.scale) << row.signature;
    EXPECT_EQ(swapped->bonus, -row.bonus) << row.signature;
    EXPECT_EQ(swapped->evaluator, row.evaluator) << row.signature;
  }
  EXPECT_EQ(rows, 27);
}

TEST_F(EndingTableTest, RowsCarryTheirListedValues) {
  const EndingEntry* bare = ProbeEndingTable(MaterialKeyOf("", false));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->scale, 0.0);
  EXPECT_EQ(bare->evaluator, nullptr);
  const EndingEntry* twoBishops = ProbeEndingTable(MaterialKeyOf("BBb", false));
  const EndingEntry* twoBlackBishops = ProbeEndingTable(MaterialKeyOf("BBb", true));
  ASSERT_TRUE(twoBishops && twoBlackBishops);
  EXPECT_EQ(twoBishops->scale, 0.2);
  EXPECT_EQ(twoBishops->bonus, -3000);
  EXPECT_EQ(twoBlackBishops->bonus, 3000);
  const EndingEntry* queenRook = ProbeEndingTable(MaterialKeyOf("Qr", false));
  ASSERT_NE(queenRook, nullptr);
  EXPECT_EQ(queenRook->scale, 0.5);
  EXPECT_EQ(queenRook->bonus, -1000);
  for (const bool swap : {false, true}) {
    const EndingEntry* mate = ProbeEndingTable(MaterialKeyOf("BN", swap));
    const EndingEntry* pawn = ProbeEndingTable(MaterialKeyOf("P", swap));
    ASSERT_TRUE(mate && pawn);
    EXPECT_EQ(mate->evaluator, EvaluateKbnk);
    EXPECT_EQ(pawn->evaluator, EvaluateKpk);
  }
}

TEST_F(EndingTableTest, SymmetricSignaturesTakeOneSlot) {
  // 27 rows; "", "Bb", "Nn", "Qq" and "Rr" are their own colour swap.
  int used = 0;
  for (const EndingEntry& entry : EndingTable) used += entry.used == 1;
  EXPECT_EQ(used, 27 + 22);
}

TEST_F(EndingTableTest, UnlistedMaterialMisses) {
  for (const std::string_view signature : {"RR", "Pp", "PP", "RB", "BBbb", "Qp", "NNN"})
    EXPECT_EQ(ProbeEndingTable(MaterialKeyOf(signature, false)), nullptr) << signature;
  Position start;
  ASSERT_EQ(SetupFromFen(start, START_FEN), FenStatus::OK);
  EXPECT_EQ(ProbeEndingTable(start.materialKey), nullptr);
  // The empty state's own key must not read as a match.
  EXPECT_EQ(ProbeEndingTable(1), nullptr);
}

TEST(EndingTableDeathTest, TwoRowsInOneSlotEndTheProcess) {
  const EndingSpec rows[] = {{"R", 0.8, 0, nullptr}, {"R", 0.5, 0, nullptr}, {"-", 0.0, 0, nullptr}};
  EXPECT_EXIT(BuildEndingTable(rows), testing::ExitedWithCode(1), "Hash conflict in ending tables");
}

}  // namespace
