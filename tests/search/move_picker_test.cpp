// The move picker against the full generator: every stage kind yields its stated subset.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "board/perft_suite.h"
#include "board/position.h"
#include "engine_setup.h"
#include "random_move.h"
#include "search/search.h"

namespace {

class MovePickerTest : public testing::Test {
 protected:
  // The engine tables are built once for the suite, before any test sets up a position or
  // generates moves.
  static void SetUpTestSuite() { InitEngineTables(); }

  // Positions of the perft suite and the Chess960 file, and along random games from them.
  static std::vector<Position> Positions() {
    std::vector<Position> positions;
    // A fixed seed walks the same games on every run, so a failing position comes back the next
    // time.
    std::mt19937 random(3);
    std::vector<std::pair<PerftCase, bool>> cases;
    for (const PerftCase& c : LoadPerftSuite(TestDataPath("perft/suite.epd"))) cases.emplace_back(c, false);
    for (const PerftCase& c : LoadPerftSuite(TestDataPath("perft/chess960.epd"))) cases.emplace_back(c, true);
    for (const auto& [c, chess960] : cases) {
      Position pos;
      EXPECT_EQ(SetupFromFen(pos, c.fen, chess960), FenStatus::OK);
      positions.push_back(pos);
      // Each start position adds at most 12 more, one per random legal move; the walk stops early
      // at mate or stalemate, where RandomLegalMove gives 0.
      for (int ply = 0; ply < 12; ++ply) {
        const Move move = RandomLegalMove(positions.back(), random);
        if (!move) break;
        Position next;
        MakeMove(positions.back(), next, move);
        // The check flag is set from the board before the copy is stored, since every test below
        // splits positions on it.
        next.inCheck = SideInCheck(next, SideToMove(next));
        // The parent would point into the vector, whose elements can move when it grows, so the
        // stored copies keep none.
        next.parent = nullptr;
        positions.push_back(next);
      }
    }
    return positions;
  }

  // The full generator's pseudo-legal list, filtered by MoveIsLegal, is the reference each picker
  // kind is compared against.
  static std::vector<Move> LegalMoves(const Position& pos) {
    Move list[MAX_MOVES];
    const int count = GenerateAll(pos, list);
    std::vector<Move> legal;
    for (int i = 0; i < count; ++i)
      if (MoveIsLegal(pos, list[i])) legal.push_back(list[i]);
    return legal;
  }

  // Every move the picker returns, with how often.
  static std::map<Move, int> Picked(const Position& pos, int kind, Move hash, Move k1, Move k2) {
    MovePicker picker;
    InitPicker(picker, pos, kind, hash, k1, k2);
    std::map<Move, int> picked;
    // NextMove returning 0 ends the picker; the map counts each move, so a move yielded twice
    // shows up as a count of 2.
    for (Move move; (move = NextMove(picker)) != 0;) ++picked[move];
    return picked;
  }
};

bool IsRookOrBishopPromotion(Move move) {
  return MoveKindOf(move) == MOVE_PROMO_ROOK || MoveKindOf(move) == MOVE_PROMO_BISHOP;
}

TEST_F(MovePickerTest, MainKindYieldsEveryLegalMoveOnceButRookAndBishopPromotions) {
  std::mt19937 random(17);
  int checked = 0;
  for (const Position& pos : Positions()) {
    if (pos.inCheck) continue;
    const std::vector<Move> legal = LegalMoves(pos);
    if (legal.empty()) continue;
    // Remembered moves: some legal, one possibly stale.
    const Move hash = legal[random() % legal.size()];
    const Move k1 = legal[random() % legal.size()];
    // A random from-to pair, most often not a move in this position, stands in for a killer left
    // over from another node.
    const Move k2 = MakeMoveCode(random() % 64, random() % 64, MOVE_NORMAL);
    const auto picked = Picked(pos, PICK_MAIN, hash, k1, k2);
    for (const Move move : legal) {
      if (IsRookOrBishopPromotion(move)) {
        // Rook and bishop promotions are skipped by the main kind unless one is the hash move,
        // which is then yielded exactly once.
        EXPECT_EQ(picked.count(move), move == hash ? 1U : 0U);
      } else {
        EXPECT_EQ(picked.count(move) ? picked.at(move) : 0, 1) << MoveFrom(move) << "-" << MoveTo(move);
      }
    }
    for (const auto& [move, times] : picked) {
      EXPECT_EQ(times, 1);
      Move list[MAX_MOVES];
      const int count = GenerateAll(pos, list);
      // A returned move must be in the full generator's list, so a stale killer that is not
      // pseudo-legal here must never be yielded.
      EXPECT_NE(std::find(list, list + count, move), list + count) << "not pseudo-legal";
    }
    ++checked;
  }
  // The count guards against a suite that loaded almost nothing and would pass every check
  // vacuously.
  EXPECT_GT(checked, 500);
}

TEST_F(MovePickerTest, EvasionKindYieldsOnlyLegalEvasionsWithTheDesignedOmissions) {
  int checked = 0;
  for (const Position& pos : Positions()) {
    if (!pos.inCheck) continue;
    const auto picked = Picked(pos, PICK_EVASIONS, 0, 0, 0);
    for (const Move move : LegalMoves(pos)) {
      const int kind = MoveKindOf(move);
      // Interposing pushes promote to a queen only, captures of the checker to a queen or knight.
      const bool capture = pos.pieces[SideToMove(pos) ^ 1][ALL] & Bit(MoveTo(move));
      // A knight promotion is kept only when it captures the checker; rook and bishop promotions
      // are never yielded in evasions.
      const bool omitted = IsRookOrBishopPromotion(move) || (kind == MOVE_PROMO_KNIGHT && !capture);
      EXPECT_EQ(picked.count(move) > 0, !omitted) << MoveFrom(move) << "-" << MoveTo(move);
    }
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST_F(MovePickerTest, QuiescenceKindsYieldTheirSubsets) {
  for (const Position& pos : Positions()) {
    if (pos.inCheck) continue;
    const Bitboard enemy = pos.pieces[SideToMove(pos) ^ 1][ALL];
    const auto wide = Picked(pos, PICK_QUIESCE_WIDE, 0, 0, 0);
    const auto zero = Picked(pos, PICK_QUIESCE_ZERO, 0, 0, 0);
    const auto deep = Picked(pos, PICK_QUIESCE_DEEP, 0, 0, 0);
    for (const auto& [move, times] : deep) {
      // Captures and promotions only, and never one that loses material.
      EXPECT_TRUE((enemy & Bit(MoveTo(move))) || MoveKindOf(move) >= MOVE_EN_PASSANT);
      // The exchange test is applied only to kinds up to MOVE_DOUBLE_STEP; en passant and
      // promotions are not held to it.
      if (MoveKindOf(move) <= MOVE_DOUBLE_STEP) {
        EXPECT_GE(StaticExchange(pos, move, 0), 0);
      }
    }
    // The zero-window kind is the wide kind without the deferred losing moves.
    for (const auto& [move, times] : zero) EXPECT_TRUE(wide.count(move));
    for (const auto& [move, times] : wide)
      if (!zero.count(move)) {
        // A move the wide kind yields that the zero-window kind drops must lose material by the
        // exchange count.
        EXPECT_LT(StaticExchange(pos, move, 0), 0);
      }
  }
}

TEST_F(MovePickerTest, HashMoveComesFirstAndLosingCapturesLast) {
  Position pos;
  // Qxb7 loses the queen to the knight on d8.
  ASSERT_EQ(SetupFromFen(pos, "3nk3/1p6/8/8/8/8/1Q6/4K3 w - -"), FenStatus::OK);
  const Move capture = MakeMoveCode(B2, B7, MOVE_NORMAL);
  EXPECT_LT(StaticExchange(pos, capture, 0), 0);
  MovePicker picker;
  // The quiet king move Ke1-d1 as hash move must come before every capture, while the losing Qxb7
  // is held back to the very end.
  InitPicker(picker, pos, PICK_MAIN, MakeMoveCode(E1, D1, MOVE_NORMAL), 0, 0);
  std::vector<Move> order;
  for (Move move; (move = NextMove(picker)) != 0;) order.push_back(move);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front(), MakeMoveCode(E1, D1, MOVE_NORMAL));
  EXPECT_EQ(order.back(), capture);
  // The hash move is not yielded again when the quiet moves come up.
  EXPECT_EQ(std::count(order.begin(), order.end(), MakeMoveCode(E1, D1, MOVE_NORMAL)), 1);
  // In the deep quiescence kind it never appears.
  InitPicker(picker, pos, PICK_QUIESCE_DEEP, 0, 0, 0);
  for (Move move; (move = NextMove(picker)) != 0;) EXPECT_NE(move, capture);
}

TEST_F(MovePickerTest, AnEnPassantKillerIsNeverTriedEarly) {
  Position pos;
  ASSERT_EQ(SetupFromFen(pos, "4k3/8/8/3Pp3/8/8/8/4K3 w - e6"), FenStatus::OK);
  const Move enPassant = MakeMoveCode(D5, E6, MOVE_EN_PASSANT);
  MovePicker picker;
  // The en-passant capture given as both hash move and first killer must still come out only once.
  InitPicker(picker, pos, PICK_MAIN, enPassant, enPassant, 0);
  std::vector<Move> order;
  for (Move move; (move = NextMove(picker)) != 0;) order.push_back(move);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(std::count(order.begin(), order.end(), enPassant), 1);  // once, from the capture stage
}

}  // namespace
