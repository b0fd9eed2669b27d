// The KPK bitbase against a solution built with the board's move generator, and textbook
// positions through the evaluator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "engine_setup.h"
#include "eval/eval.h"
#include "piece_placement.h"

namespace {

// Outcomes of positions that are not KPK, as successors.
constexpr int WIN_LEAF = -1;   // mate, or a promotion keeping its piece without stalemate
constexpr int DRAW_LEAF = -2;  // stalemate, the pawn taken, a minor promoted, a promotion taken or stalemating

Placement KpkPlacement(int bitNumber) {
  const int pawnIndex = bitNumber >> 13;
  const int strongKing = (bitNumber >> 7) & 63;
  const int weakKing = (bitNumber >> 1) & 63;
  const int pawn = MakeSquare(pawnIndex % 4, pawnIndex / 4 + 1);
  return {{{pawn, 'P'}, {strongKing, 'K'}, {weakKing, 'k'}}, (bitNumber & 1) == 1};
}

bool BitbaseWin(int bitNumber) { return (kpkBitbase[bitNumber >> 6] >> (bitNumber & 63)) & 1; }

std::vector<Position> LegalChildren(const Position& pos) {
  std::vector<Position> children;
  Move moves[MAX_MOVES];
  const int count = GenerateAll(pos, moves);
  for (int i = 0; i < count; ++i) {
    if (!MoveIsLegal(pos, moves[i])) continue;
    Position child;
    EXPECT_EQ(MakeMove(pos, child, moves[i]), 1);
    child.inCheck = SideInCheck(child, SideToMove(child));
    children.push_back(child);
  }
  return children;
}

// After a promotion Black moves: taking the new piece or being stalemated draws, and
// otherwise king and queen (or rook) against king with White to move is a known win.
int PromotionOutcome(const Position& pos) {
  if (!pos.pieces[WHITE][QUEEN] && !pos.pieces[WHITE][ROOK]) return DRAW_LEAF;
  const std::vector<Position> replies = LegalChildren(pos);
  if (replies.empty()) return pos.inCheck ? WIN_LEAF : DRAW_LEAF;
  for (const Position& reply : replies)
    if (reply.capturedKind) return DRAW_LEAF;
  return WIN_LEAF;
}

// Every bitbase index as a position of the real board, with its successors: bit numbers of
// the KPK positions its legal moves reach, or leaf outcomes for moves that leave KPK.
struct KpkGraph {
  std::vector<bool> legal;  // [bit number]
  std::vector<int> first;   // successors of n are successor[first[n] .. first[n + 1])
  std::vector<int> successor;
  std::vector<std::string> fen;  // [bit number], for failure messages
};

std::unique_ptr<KpkGraph> BuildGraph() {
  auto graph = std::make_unique<KpkGraph>();
  graph->legal.assign(KPK_BITS, false);
  graph->first.assign(KPK_BITS + 1, 0);
  graph->fen.resize(KPK_BITS);
  for (int n = 0; n < KPK_BITS; ++n) {
    graph->first[n] = static_cast<int>(graph->successor.size());
    const Placement placement = KpkPlacement(n);
    const int pawn = placement.pieces[0].square, whiteKing = placement.pieces[1].square;
    const int blackKing = placement.pieces[2].square;
    if (pawn == whiteKing || pawn == blackKing || whiteKing == blackKing) continue;
    graph->fen[n] = PlacementFen(placement);
    Position pos;
    // Rejected: kings touching, or Black in check with White to move.
    if (SetupFromFen(pos, graph->fen[n]) != FenStatus::OK) continue;
    graph->legal[n] = true;
    const std::vector<Position> children = LegalChildren(pos);
    // Nobody can mate with a lone king, and Black cannot be mated by the pawn alone, but the
    // leaf is there should either happen.
    if (children.empty()) graph->successor.push_back(pos.inCheck ? WIN_LEAF : DRAW_LEAF);
    for (const Position& child : children) {
      if (child.pieces[WHITE][PAWN]) {
        const int childPawn = BitScan(child.pieces[WHITE][PAWN]);
        graph->successor.push_back(KpkBitNumber(KpkPawnIndex(childPawn), BitScan(child.pieces[WHITE][KING]),
                                                BitScan(child.pieces[BLACK][KING]), SideToMove(child) == WHITE));
      } else {
        graph->successor.push_back(PromotionOutcome(child));
      }
    }
  }
  graph->first[KPK_BITS] = static_cast<int>(graph->successor.size());
  return graph;
}

class KpkBitbaseTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitEngineTables();
    BuildKpkBitbase();
    if (!graph) graph = BuildGraph();
  }

  // White to move wins with some move into a win; Black to move loses when every move (and
  // there is at least one leaf or move) leads to a win.
  template <typename Win>
  static bool WinByMoves(int n, Win win) {
    const bool whiteToMove = n & 1;
    for (int i = graph->first[n]; i < graph->first[n + 1]; ++i) {
      const int s = graph->successor[i];
      const bool won = s == WIN_LEAF || (s != DRAW_LEAF && win(s));
      if (won == whiteToMove) return whiteToMove;
    }
    return !whiteToMove;
  }

  static inline std::unique_ptr<KpkGraph> graph;
};

TEST_F(KpkBitbaseTest, NoImpossiblePlacementIsMarked) {
  int legal = 0;
  for (int n = 0; n < KPK_BITS; ++n) {
    legal += graph->legal[n];
    if (!graph->legal[n]) {
      ASSERT_FALSE(BitbaseWin(n)) << "bit " << n << " " << graph->fen[n];
    }
  }
  // Guards the test itself: the FEN set-up must not have rejected legal placements wholesale.
  EXPECT_GT(legal, KPK_BITS * 3 / 4);
}

TEST_F(KpkBitbaseTest, EveryEntryAgreesWithTheMovesOfItsPosition) {
  int wrong = 0;
  for (int n = 0; n < KPK_BITS; ++n) {
    if (!graph->legal[n]) continue;
    if (BitbaseWin(n) != WinByMoves(n, BitbaseWin)) {
      EXPECT_LT(++wrong, 5) << graph->fen[n] << " marked " << BitbaseWin(n);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Agreement with the moves alone would also accept wins that only chase each other round a
// cycle; solving from the leaves up admits only wins forced in finitely many moves.
TEST_F(KpkBitbaseTest, WinsAreExactlyThoseForcedFromTheLeaves) {
  std::vector<bool> win(KPK_BITS, false);
  for (bool changed = true; changed;) {
    changed = false;
    for (int n = 0; n < KPK_BITS; ++n)
      if (graph->legal[n] && !win[n] && WinByMoves(n, [&win](int s) { return win[s]; })) {
        win[n] = true;
        changed = true;
      }
  }
  int wrong = 0, wins = 0;
  for (int n = 0; n < KPK_BITS; ++n) {
    wins += win[n];
    if (BitbaseWin(n) != win[n]) {
      EXPECT_LT(++wrong, 5) << graph->fen[n] << " marked " << BitbaseWin(n);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(wins, 0);
}

// Checked as given, with colours exchanged and with files reversed, through the evaluator
// and its normalisation.
TEST_F(KpkBitbaseTest, TextbookPositions) {
  struct Case {
    const char* name;
    Placement placement;
    bool win;
  };
  const Case cases[] = {
      {"king on a key square, White to move", {{{E4, 'P'}, {E6, 'K'}, {E8, 'k'}}, true}, true},
      {"king on a key square, Black to move", {{{E4, 'P'}, {E6, 'K'}, {E8, 'k'}}, false}, true},
      {"opposition: Black to move holds with Kf8", {{{E6, 'P'}, {F6, 'K'}, {E8, 'k'}}, false}, false},
      {"opposition: White to move wins with e7", {{{E6, 'P'}, {F6, 'K'}, {E8, 'k'}}, true}, true},
      {"distant opposition: Black to move must give way", {{{E4, 'P'}, {E5, 'K'}, {E7, 'k'}}, false}, true},
      {"rook pawn, defender in the corner, White to move", {{{A5, 'P'}, {B6, 'K'}, {A8, 'k'}}, true}, false},
      {"rook pawn, defender in the corner, Black to move", {{{A5, 'P'}, {B6, 'K'}, {A8, 'k'}}, false}, false},
      {"knight pawn, same kings, White to move", {{{B5, 'P'}, {B6, 'K'}, {A8, 'k'}}, true}, true},
      {"knight pawn, same kings, Black to move", {{{B5, 'P'}, {B6, 'K'}, {A8, 'k'}}, false}, true},
      {"defender takes the pawn", {{{C6, 'P'}, {H1, 'K'}, {D5, 'k'}}, false}, false},
      {"pawn outruns the defender", {{{C6, 'P'}, {H1, 'K'}, {D5, 'k'}}, true}, true},
      {"the double step outruns the defender", {{{B2, 'P'}, {H1, 'K'}, {H5, 'k'}}, true}, true},
      {"the defender one file nearer catches the pawn", {{{B2, 'P'}, {H1, 'K'}, {G5, 'k'}}, true}, false},
      {"promoting to a rook wins where a queen stalemates", {{{B7, 'P'}, {A4, 'K'}, {A6, 'k'}}, true}, true},
  };
  for (const Case& c : cases) {
    for (const Placement& placement : {c.placement, ColourMirror(c.placement), FileMirror(c.placement)}) {
      Position pos;
      const std::string fen = PlacementFen(placement);
      ASSERT_EQ(SetupFromFen(pos, fen), FenStatus::OK) << fen;
      const int white = EvaluateKpk(pos);
      EXPECT_EQ(white > 3 || white < -3, c.win) << c.name << ": " << fen << " scores " << white;
      EXPECT_EQ(white > 0, pos.pieces[WHITE][PAWN] != 0) << c.name << ": " << fen;
    }
  }
}

}  // namespace
