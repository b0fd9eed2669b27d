// Bit primitives against their reference algorithms, pawn shifts, and the slider tables
// against a slow ray walk.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "board/position.h"
#include "engine_setup.h"

namespace {

// The folded-multiply lowest-bit scan with its 64-entry table, as the engine's reference.
int FoldedBitScan(Bitboard b) {
  // The table is built once by putting every single-bit board through the same steps as the lookup
  // below, so each 6-bit index names the square that produced it.
  static const std::array<int, 64> table = [] {
    std::array<int, 64> t{};
    for (int s = 0; s < 64; ++s) {
      const Bitboard x = Bit(s) ^ (Bit(s) - 1);
      const auto f = static_cast<std::uint32_t>(x) ^ static_cast<std::uint32_t>(x >> 32);
      t[(f * 0x783A9B23U) >> 26] = s;
    }
    return t;
  }();
  // b ^ (b - 1) keeps the lowest set bit and every bit below it, so only the lowest bit's position
  // shapes the index; folding the halves gives a 32-bit value to multiply, and the top 6 bits of
  // the product pick the row.
  const Bitboard x = b ^ (b - 1);
  const auto f = static_cast<std::uint32_t>(x) ^ static_cast<std::uint32_t>(x >> 32);
  return table[(f * 0x783A9B23U) >> 26];
}

class BitboardTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
};

TEST_F(BitboardTest, BitScanAndPopCountMatchTheReferenceAlgorithms) {
  EXPECT_EQ(BitScan(1), 0);
  EXPECT_EQ(BitScan(0x8000000000000000ULL), 63);
  EXPECT_EQ(BitScan(0x0000000100000000ULL), 32);
  // With every bit set, the lowest one is bit 0, so the scan must ignore all higher bits.
  EXPECT_EQ(BitScan(~Bitboard{0}), 0);
  EXPECT_EQ(PopCount(0), 0);
  EXPECT_EQ(PopCount(~Bitboard{0}), 64);
  EXPECT_EQ(PopCount(0x8000000000000001ULL), 2);
  std::mt19937_64 random(7);
  for (int s = 0; s < 64; ++s) EXPECT_EQ(BitScan(Bit(s)), FoldedBitScan(Bit(s)));
  for (int i = 0; i < 100000; ++i) {
    // ANDing two draws sets each bit with probability 1/4, about 16 bits per board, so sparse and
    // mixed boards are both covered.
    const Bitboard b = random() & random();
    // For b = 0 the reference gets x with all bits set, the same x as for bit 63, so it would
    // answer 63; zero boards are therefore compared only for PopCount.
    if (b) {
      ASSERT_EQ(BitScan(b), FoldedBitScan(b)) << std::hex << b;
    }
    ASSERT_EQ(PopCount(b), std::popcount(b)) << std::hex << b;
  }
}

TEST_F(BitboardTest, PawnCapturesDoNotWrapRoundTheEdge) {
  EXPECT_EQ(PawnAttacks(Bit(A2), WHITE), Bit(B3));
  EXPECT_EQ(PawnAttacks(Bit(H7), BLACK), Bit(G6));
  EXPECT_EQ(PawnCapturesTowardA(Bit(E4), WHITE), Bit(D5));
  EXPECT_EQ(PawnCapturesTowardH(Bit(E4), BLACK), Bit(F3));
}

TEST_F(BitboardTest, LineListsMatchTheStatedExamples) {
  // A blocker is itself a destination: the rank walk from A1 stops on B1 and includes it.
  const SquareList& rank = LineDestinations(Line::RANK, A1, Bit(B1));
  ASSERT_EQ(rank.count, 1);
  EXPECT_EQ(rank.squares[0], B1);
  const SquareList& file = LineDestinations(Line::FILE, A1, 0);
  ASSERT_EQ(file.count, 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(file.squares[i], A2 + 8 * i);
  // Along the diagonal from D4 the walk includes the blockers B2 and F6 and stops there, and the
  // list comes out in ascending square order.
  const SquareList& diag = LineDestinations(Line::DIAG, D4, Bit(B2) | Bit(F6));
  ASSERT_EQ(diag.count, 4);
  EXPECT_EQ((std::array<int, 4>{diag.squares[0], diag.squares[1], diag.squares[2], diag.squares[3]}),
            (std::array<int, 4>{B2, C3, E5, F6}));
  // A1's anti-diagonal holds no other square, so even a full board gives an empty list.
  EXPECT_EQ(LineDestinations(Line::ANTI, A1, ~Bitboard{0}).count, 0);
}

// Every occupancy of every line gives the reachable set of a slow walk, as a set and as an
// ascending list.
TEST_F(BitboardTest, LineLookupsEqualASlowRayWalkForRandomOccupancies) {
  std::mt19937_64 random(11);
  for (int line = 0; line < 4; ++line)
    for (int s = 0; s < 64; ++s)
      for (int i = 0; i < 300; ++i) {
        const Bitboard occ = random() & random();
        const Bitboard expected = LineReach(line, s, occ);
        ASSERT_EQ(LineAttack(line, s, occ), expected) << line << " " << s;
        const SquareList& list = LineDestinations(line, s, occ);
        Bitboard listed = 0;
        for (int k = 0; k < list.count; ++k) {
          if (k > 0) {
            // Strictly ascending, so no square is listed twice; with the union and count checks
            // below, the list is exactly the reachable set.
            ASSERT_LT(list.squares[k - 1], list.squares[k]);
          }
          listed |= Bit(list.squares[k]);
        }
        ASSERT_EQ(listed, expected);
        ASSERT_EQ(list.count, PopCount(expected));
      }
}

TEST_F(BitboardTest, DerivedLineSetsFollowTheirRules) {
  for (int a = 0; a < 64; ++a) {
    EXPECT_EQ(QueenLines[a], BishopLines[a] | RookLines[a]);
    EXPECT_EQ(RookLines[a], Bit(a) | LineMask[Line::FILE][a] | LineMask[Line::RANK][a]);
    for (int b = 0; b < 64; ++b) {
      // Between is what a rook or bishop on a sees before b, with only b occupied.
      const Bitboard seen = (BishopLines[a] & Bit(b)) ? BishopAttacks(a, Bit(b)) & BishopAttacks(b, Bit(a))
                                                      : RookAttacks(a, Bit(b)) & RookAttacks(b, Bit(a));
      // a == b is excluded explicitly, because RookLines and so QueenLines include the square
      // itself.
      const bool aligned = a != b && (QueenLines[a] & Bit(b));
      // Each end's attacks include the other end but not the square it stands on, so the
      // intersection is the squares strictly between; for A1 and D1 that is B1 and C1, and
      // adjacent or unaligned pairs give 0.
      EXPECT_EQ(Between[a][b], aligned ? seen : 0) << a << " " << b;
    }
  }
}

}  // namespace
