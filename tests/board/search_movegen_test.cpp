// The search's move generators: their fixed orders on hand-made positions, and agreement
// with the full generator over the perft suite and along random games.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "board/position.h"
#include "board_test_util.h"
#include "engine_setup.h"
#include "perft_suite.h"
#include "random_move.h"

namespace {

using MoveVector = std::vector<Move>;
using TextVector = std::vector<std::string>;

MoveVector Generate(int (*generate)(const Position&, Move*), const Position& pos) {
  Move list[MAX_MOVES];
  const int count = generate(pos, list);
  return MoveVector(list, list + count);
}

TextVector Texts(const MoveVector& moves) {
  TextVector texts;
  for (const Move m : moves) {
    char text[8];
    MoveToText(m, text);
    texts.emplace_back(text);
  }
  return texts;
}

MoveVector Filter(const MoveVector& moves, const std::function<bool(Move)>& keep) {
  MoveVector kept;
  std::copy_if(moves.begin(), moves.end(), std::back_inserter(kept), keep);
  return kept;
}

// The distinct moves, sorted: the generators may repeat a move.
MoveVector Distinct(MoveVector moves) {
  std::sort(moves.begin(), moves.end());
  moves.erase(std::unique(moves.begin(), moves.end()), moves.end());
  return moves;
}

MoveVector Legal(const Position& pos, const MoveVector& moves) {
  return Filter(moves, [&](Move m) { return MoveIsLegal(pos, m); });
}

bool Contains(const MoveVector& moves, Move m) { return std::find(moves.begin(), moves.end(), m) != moves.end(); }

Position FromFen(std::string_view fen) {
  Position pos;
  EXPECT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
  return pos;
}

bool IsCapture(const Position& pos, Move m) {
  return (pos.pieces[SideToMove(pos) ^ 1][0] & Bit(MoveTo(m))) || MoveKindOf(m) == MOVE_EN_PASSANT;
}

bool IsRookOrBishopPromotion(Move m) { return MoveKindOf(m) >= MOVE_PROMO_ROOK; }

int PieceOn(const Position& pos, int side, int square) {
  for (int kind = PAWN; kind <= KING; ++kind)
    if (pos.pieces[side][kind] & Bit(square)) return kind;
  return 0;
}

// Squares a piece of `kind` and `side` on `square` attacks with the occupancy `occ`.
Bitboard AttacksOf(int kind, int side, int square, Bitboard occ) {
  switch (kind) {
    case PAWN: return PawnAttacks(Bit(square), side);
    case KNIGHT: return KnightAttacks[square];
    case BISHOP: return BishopAttacks(square, occ);
    case ROOK: return RookAttacks(square, occ);
    case QUEEN: return BishopAttacks(square, occ) | RookAttacks(square, occ);
    default: return KingAttacks[square];
  }
}

// Every position of the perft files (the Chess960 ones among them), and the positions of
// three random games of up to 60 plies from each (seeded, so every run walks the same games).
void ForEachPosition(const std::function<void(const Position&)>& visit) {
  std::mt19937 random(2718);
  for (const auto& [file, chess960] : {std::pair("perft/standard.epd", false), std::pair("perft/suite.epd", false),
                                       std::pair("perft/chess960.epd", true)})
    for (const PerftCase& c : LoadPerftSuite(TestDataPath(file)))
      for (int game = 0; game < 3; ++game) {
        std::vector<Position> line(61);
        ASSERT_EQ(SetupFromFen(line[0], c.fen, chess960), FenStatus::OK) << c.fen;
        if (game == 0) visit(line[0]);
        for (int ply = 0; ply + 1 < static_cast<int>(line.size()); ++ply) {
          const Move m = RandomLegalMove(line[ply], random);
          if (!m) break;
          ASSERT_EQ(MakeMove(line[ply], line[ply + 1], m), 1);
          line[ply + 1].inCheck = SideInCheck(line[ply + 1], SideToMove(line[ply + 1]));
          visit(line[ply + 1]);
        }
      }
}

class SearchMoveGenTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitEngineTables(); }
};

TEST_F(SearchMoveGenTest, CapturesComeInTheirFixedOrder) {
  EXPECT_EQ(Texts(Generate(GenerateCaptures, FromFen("4k2r/6P1/8/8/8/8/8/4K3 w - - 0 1"))),
            (TextVector{"g7h8q", "g7h8n", "g7g8q", "g7g8n"}));
  // Pawns towards file a then file h, promotion pushes, knights, bishop-line pieces (the
  // queen on d3 before the bishop on a4), rook-line pieces (the rook on g1 first), king.
  EXPECT_EQ(Texts(Generate(GenerateCaptures, FromFen("r3k3/1P6/8/1b1p1p2/B3P3/2NQ2r1/5n2/4K1R1 w - - 0 1"))),
            (TextVector{"e4d5", "b7a8q", "b7a8n", "e4f5", "b7b8q", "b7b8n", "c3b5", "c3d5", "d3b5", "a4b5", "g1g3",
                        "d3d5", "d3g3", "e1f2"}));
}

TEST_F(SearchMoveGenTest, CapturesAndChecksComeInTheirFixedOrder) {
  EXPECT_EQ(Texts(Generate(GenerateCapturesAndChecks, FromFen("4k2r/6P1/8/8/8/8/8/4K3 w - - 0 1"))),
            (TextVector{"g7h8q", "g7g8q"}));
  // Black king e5, white bishop b2 on its diagonal: pawn captures, the checking push f3f4,
  // the checking double step d2d4, c3c4 off the bishop's diagonal, the queen promotion;
  // the knight on the king's diagonal goes anywhere; queen, bishop and rook keep squares on
  // the king's lines; the inner king steps anywhere.
  EXPECT_EQ(Texts(Generate(GenerateCapturesAndChecks, FromFen("8/P7/8/4k3/1b4p1/2P2P2/QBKP3N/6R1 w - - 0 1"))),
            (TextVector{"c3b4", "f3g4", "f3f4", "d2d4", "c3c4", "a7a8q", "h2f1", "h2g4", "a2d5", "a2e6",
                        "a2a1", "a2a5", "b2a1", "g1g4", "g1e1", "c2b1",  "c2c1", "c2d1", "c2b3", "c2d3"}));
  // The rook between the bishop and the king goes anywhere; the king on the edge stays.
  EXPECT_EQ(Texts(Generate(GenerateCapturesAndChecks, FromFen("4k3/8/2R5/8/B7/8/8/7K w - - 0 1"))),
            (TextVector{"a4b5", "c6c1", "c6c2", "c6c3", "c6c4", "c6c5", "c6c7", "c6c8", "c6a6", "c6b6", "c6d6", "c6e6",
                        "c6f6", "c6g6", "c6h6"}));
}

TEST_F(SearchMoveGenTest, EvasionsCaptureOrBlockEachChecker) {
  // King steps, then the capture of the rook, then the blocks: the pawn promotes to a queen only.
  EXPECT_EQ(Texts(Generate(GenerateEvasions, FromFen("7K/3r4/8/8/4b3/4n3/2p5/k6R b - - 0 1"))),
            (TextVector{"a1b1", "a1a2", "a1b2", "e4h1", "c2c1q", "e3d1", "e3f1", "d7d1"}));
  const Position bishopCheck = FromFen("4k3/8/8/b7/8/8/1PP5/4K3 w - - 0 1");
  const MoveVector evasions = Generate(GenerateEvasions, bishopCheck);
  EXPECT_EQ(Texts(evasions), (TextVector{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "c2c3", "b2b4"}));
  EXPECT_EQ(evasions.back(), MakeMoveCode(B2, B4, MOVE_DOUBLE_STEP));
  // A king next to the checking queen captures it twice: as a step and as a capture of the checker.
  EXPECT_EQ(Texts(Generate(GenerateEvasions, FromFen("4k3/8/8/8/8/8/4q3/4K3 w - - 0 1"))),
            (TextVector{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "e1e2"}));
}

TEST_F(SearchMoveGenTest, EvasionsCaptureADoubleSteppingCheckerEnPassant) {
  TestLine line("4k3/3p4/8/4P3/4K3/8/8/8 b - - 0 1");
  ASSERT_TRUE(line.Play({"d7d5"}));
  const MoveVector evasions = Generate(GenerateEvasions, line.Last());
  EXPECT_EQ(Texts(evasions), (TextVector{"e4d3", "e4e3", "e4f3", "e4d4", "e4f4", "e4d5", "e4f5", "e4d5", "e5d6"}));
  EXPECT_EQ(evasions.back(), MakeMoveCode(E5, D6, MOVE_EN_PASSANT));
}

TEST_F(SearchMoveGenTest, KnightCheckerIsFoundOnTheBoardNotFromTheLastMove) {
  Position pos = FromFen("4k3/8/8/8/8/1N1n4/8/R3KB2 w - - 0 1");
  pos.lastMove = MakeMoveCode(A2, A1, MOVE_NORMAL);  // as if the rook had just come home
  EXPECT_EQ(Texts(Generate(GenerateEvasions, pos)), (TextVector{"e1d1", "e1d2", "e1e2", "e1f2", "f1d3"}));
  // Only enemy pieces are captured: the knight on b3 attacks its own rook.
  Move list[MAX_MOVES];
  EXPECT_EQ(GenerateCapturesOf(pos, list, A1), 0);
}

TEST_F(SearchMoveGenTest, IsPseudoLegalChecksRememberedMovesAgainstThePosition) {
  TestLine line("");
  const Position& start = line.Last();
  EXPECT_EQ(IsPseudoLegal(start, 0), 0);
  EXPECT_EQ(IsPseudoLegal(start, MakeMoveCode(E2, E4, MOVE_DOUBLE_STEP) | 0x7FFF0000), 1);
  EXPECT_EQ(IsPseudoLegal(start, MakeMoveCode(E2, E4, MOVE_NORMAL)), 0);
  EXPECT_EQ(IsPseudoLegal(start, MakeMoveCode(E2, E3, MOVE_DOUBLE_STEP)), 0);
  EXPECT_EQ(IsPseudoLegal(start, MakeMoveCode(E2, E3, MOVE_PROMO_QUEEN)), 0);
  EXPECT_EQ(IsPseudoLegal(start, MakeMoveCode(F1, C4, MOVE_NORMAL)), 0);  // e2 is in the way
  EXPECT_EQ(IsPseudoLegal(start, MakeMoveCode(G1, F3, MOVE_PROMO_KNIGHT)), 0);
  ASSERT_TRUE(line.Play({"e2e4", "e7e5", "b1c3", "d7d6"}));
  EXPECT_EQ(IsPseudoLegal(line.Last(), MakeMoveCode(F1, C4, MOVE_NORMAL)), 1);
  EXPECT_EQ(IsPseudoLegal(line.Last(), MakeMoveCode(E4, E5, MOVE_NORMAL)), 0);       // onto a pawn
  EXPECT_EQ(IsPseudoLegal(line.Last(), MakeMoveCode(C2, C4, MOVE_DOUBLE_STEP)), 0);  // through the knight
  EXPECT_EQ(IsPseudoLegal(line.Last(), MakeMoveCode(E1, E2, MOVE_NORMAL)), 1);

  const Position enPassant = FromFen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
  ASSERT_TRUE(Contains(Generate(GenerateAll, enPassant), MakeMoveCode(D5, E6, MOVE_EN_PASSANT)));
  EXPECT_EQ(IsPseudoLegal(enPassant, MakeMoveCode(D5, E6, MOVE_EN_PASSANT)), 0);

  // A pawn reaches the last rank only by promoting.
  const Position promotion = FromFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(IsPseudoLegal(promotion, MakeMoveCode(E7, E8, MOVE_NORMAL)), 0);
  EXPECT_EQ(IsPseudoLegal(promotion, MakeMoveCode(E7, E8, MOVE_PROMO_QUEEN)), 1);
  EXPECT_EQ(IsPseudoLegal(promotion, MakeMoveCode(E7, E8, MOVE_PROMO_BISHOP)), 1);
}

TEST_F(SearchMoveGenTest, IsPseudoLegalAcceptsCastlingOnlyWhileItIsGenerated) {
  TestLine line("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  EXPECT_EQ(IsPseudoLegal(line.Last(), WHITE_CASTLE_KING_SIDE | 0x10000), 1);
  EXPECT_EQ(IsPseudoLegal(line.Last(), WHITE_CASTLE_QUEEN_SIDE), 1);
  EXPECT_EQ(IsPseudoLegal(line.Last(), BLACK_CASTLE_KING_SIDE), 0);  // not black's turn
  // f1 attacked: only the queen side.
  const Position attacked = FromFen("4k3/8/b7/8/8/8/8/R3K2R w KQ - 0 1");
  EXPECT_EQ(IsPseudoLegal(attacked, WHITE_CASTLE_KING_SIDE), 0);
  EXPECT_EQ(IsPseudoLegal(attacked, WHITE_CASTLE_QUEEN_SIDE), 1);
  // A rook that went away and came back has lost its right.
  ASSERT_TRUE(line.Play({"h1h2", "e8d8", "h2h1", "d8e8"}));
  EXPECT_EQ(IsPseudoLegal(line.Last(), WHITE_CASTLE_KING_SIDE), 0);
  EXPECT_EQ(IsPseudoLegal(line.Last(), WHITE_CASTLE_QUEEN_SIDE), 1);
}

// Captures, en passant and the captures of one square are the matching parts of the full
// list, less rook and bishop promotions; interpositions are its non-king moves onto empty squares.
TEST_F(SearchMoveGenTest, CaptureGeneratorsMatchTheFullList) {
  std::mt19937 random(31);
  int enPassantPositions = 0;
  ForEachPosition([&](const Position& pos) {
    const MoveVector all = Generate(GenerateAll, pos);
    const MoveVector expected = Filter(all, [&](Move m) {
      return (IsCapture(pos, m) || MoveKindOf(m) >= MOVE_PROMO_QUEEN) && !IsRookOrBishopPromotion(m);
    });
    EXPECT_EQ(Distinct(Generate(GenerateCaptures, pos)), Distinct(expected));
    EXPECT_EQ(Generate(GenerateCaptures, pos).size(), expected.size());

    const MoveVector enPassant = Filter(all, [](Move m) { return MoveKindOf(m) == MOVE_EN_PASSANT; });
    // The same moves; the order differs when two pawns can take (by square here, by direction
    // in the full list).
    EXPECT_EQ(Distinct(Generate(GenerateEnPassant, pos)), Distinct(enPassant));
    enPassantPositions += !enPassant.empty();

    Move list[MAX_MOVES];
    const Bitboard enemy = pos.pieces[SideToMove(pos) ^ 1][0];
    for (Bitboard b = enemy; b; b &= b - 1) {
      const int target = BitScan(b);
      const MoveVector captures(list, list + GenerateCapturesOf(pos, list, target));
      EXPECT_EQ(Distinct(captures),
                Distinct(Filter(all, [&](Move m) { return MoveTo(m) == target && !IsRookOrBishopPromotion(m); })));
    }

    const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
    const Bitboard targets = (static_cast<Bitboard>(random()) << 32 | random()) & ~occ;
    const Bitboard king = pos.pieces[SideToMove(pos)][KING];
    const MoveVector blocks(list, list + GenerateInterpositions(pos, list, targets));
    EXPECT_EQ(Distinct(blocks), Distinct(Filter(all, [&](Move m) {
                return (targets & Bit(MoveTo(m))) && !(king & Bit(MoveFrom(m))) && MoveKindOf(m) != MOVE_EN_PASSANT &&
                       MoveKindOf(m) < MOVE_PROMO_KNIGHT;
              })));
  });
  EXPECT_GT(enPassantPositions, 5);
}

// In check the evasions miss exactly the rook and bishop promotions capturing a checker and
// the knight, rook and bishop promotions that block it.
TEST_F(SearchMoveGenTest, EvasionsAreTheLegalMovesLessTheUnderPromotions) {
  int checks = 0;
  int underPromotions = 0;
  const auto expectEvasions = [&](const Position& pos) {
    ++checks;
    const MoveVector all = Generate(GenerateAll, pos);
    const MoveVector evasions = Generate(GenerateEvasions, pos);
    for (const Move m : evasions) EXPECT_TRUE(Contains(all, m)) << Texts({m})[0];
    const MoveVector expected = Filter(Legal(pos, all), [&](Move m) {
      return !IsRookOrBishopPromotion(m) && !(MoveKindOf(m) == MOVE_PROMO_KNIGHT && !IsCapture(pos, m));
    });
    EXPECT_EQ(Distinct(Legal(pos, evasions)), Distinct(expected));
    underPromotions += static_cast<int>(Legal(pos, all).size() - expected.size());
  };
  // The walked positions in check and every checked child of each walked position.
  ForEachPosition([&](const Position& pos) {
    if (pos.inCheck) expectEvasions(pos);
    for (const Move m : Legal(pos, Generate(GenerateAll, pos))) {
      Position child;
      ASSERT_EQ(MakeMove(pos, child, m), 1);
      if (SideInCheck(child, SideToMove(child))) expectEvasions(child);
    }
  });
  EXPECT_GT(checks, 10000);
  EXPECT_GT(underPromotions, 0);
}

// Every move written is in the full list; none is a rook, bishop or knight promotion; every
// capture and queen promotion is there, and every legal check the geometry looks for:
// direct checks, and checks uncovered by a pawn, a knight, a bishop leaving a file or rank,
// a rook leaving a diagonal, or a king leaving an inner square. Castling is never written.
TEST_F(SearchMoveGenTest, CapturesAndChecksHoldEveryCheckTheyLookFor) {
  int direct = 0;
  int uncovered = 0;
  ForEachPosition([&](const Position& pos) {
    const int s = SideToMove(pos);
    const int enemyKing = BitScan(pos.pieces[s ^ 1][KING]);
    const MoveVector all = Generate(GenerateAll, pos);
    const MoveVector written = Generate(GenerateCapturesAndChecks, pos);
    for (const Move m : written) {
      EXPECT_TRUE(Contains(all, m)) << Texts({m})[0];
      EXPECT_TRUE(MoveKindOf(m) != MOVE_CASTLE && MoveKindOf(m) < MOVE_PROMO_KNIGHT) << Texts({m})[0];
    }
    for (const Move m : all) {
      const int kind = MoveKindOf(m);
      if (kind == MOVE_CASTLE || kind >= MOVE_PROMO_KNIGHT) continue;
      if (IsCapture(pos, m) || kind == MOVE_PROMO_QUEEN) {
        EXPECT_TRUE(Contains(written, m)) << Texts({m})[0];
        continue;
      }
      Position child;
      ASSERT_EQ(MakeMove(pos, child, m), 1);
      if (!MoveIsLegal(pos, m) || !SideInCheck(child, s ^ 1)) continue;
      const int from = MoveFrom(m);
      const int to = MoveTo(m);
      const Bitboard occ = child.pieces[0][0] | child.pieces[1][0];
      const int mover = PieceOn(pos, s, from);
      const bool checksDirectly = (AttacksOf(mover, s, to, occ) & Bit(enemyKing)) != 0;
      const bool looksForUncovering = mover == PAWN || mover == KNIGHT ||
                                      (mover == BISHOP && (RookLines[enemyKing] & Bit(from))) ||
                                      (mover == ROOK && (BishopLines[enemyKing] & Bit(from))) ||
                                      (mover == KING && (Bit(from) & 0x007E7E7E7E7E7E00ULL));
      if (!checksDirectly && !looksForUncovering) continue;
      (checksDirectly ? direct : uncovered) += 1;
      EXPECT_TRUE(Contains(written, m)) << Texts({m})[0];
    }
  });
  EXPECT_GT(direct, 10000);
  EXPECT_GT(uncovered, 100);
}

// Remembered moves from other positions are accepted exactly when the full list holds them
// here, en passant excepted; ordering scores in the high bits do not matter.
TEST_F(SearchMoveGenTest, IsPseudoLegalAgreesWithTheFullList) {
  std::mt19937 random(99);
  MoveVector earlier;
  MoveVector previous;
  ForEachPosition([&](const Position& pos) {
    const MoveVector all = Generate(GenerateAll, pos);
    const auto expected = [&](Move m) { return Contains(all, m & 0xFFFF) && MoveKindOf(m) != MOVE_EN_PASSANT ? 1 : 0; };
    for (const Move m : all) EXPECT_EQ(IsPseudoLegal(pos, m | 0x5A5A0000), expected(m)) << Texts({m})[0];
    MoveVector candidates = earlier;
    const Bitboard own = pos.pieces[SideToMove(pos)][0];
    for (int i = 0; i < 200; ++i) {
      // Half the origins hold an own piece, so the piece rules are reached.
      const int from = i % 2 ? static_cast<int>(random() % 64) : BitScan(own);
      candidates.push_back(MakeMoveCode(from, static_cast<int>(random() % 64), static_cast<int>(random() % 8)));
    }
    candidates.push_back(MakeMoveCode(BitScan(own), 0, 0) | 0x8000);
    for (const Move m : candidates) EXPECT_EQ(IsPseudoLegal(pos, m), expected(m)) << Texts({m})[0];
    earlier = previous;
    previous = all;
  });
}

TEST_F(SearchMoveGenTest, QuietLineMovesOfQueensFollowTheFullList) {
  int queens = 0;
  ForEachPosition([&](const Position& pos) {
    const Bitboard own = pos.pieces[SideToMove(pos)][QUEEN];
    const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
    const MoveVector expected =
        Filter(Generate(GenerateAll, pos), [&](Move m) { return (own & Bit(MoveFrom(m))) && !(occ & Bit(MoveTo(m))); });
    Move list[MAX_MOVES] = {11, 22, 33};
    const int count = AddQuietLineMoves(list, 3, own, occ);
    EXPECT_EQ(MoveVector(list, list + 3), (MoveVector{11, 22, 33}));
    EXPECT_EQ(MoveVector(list + 3, list + count), expected);
    queens += own != 0;
  });
  EXPECT_GT(queens, 1000);
}

}  // namespace
