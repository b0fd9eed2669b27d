// Start-up construction of the slider destination lists and attack sets.
#include "board/line_tables.h"

std::array<std::array<std::array<SquareList, 64>, 64>, 4> LineList;
std::array<std::array<std::array<Bitboard, 64>, 64>, 4> LineAttacks;

namespace {

SquareList ListOf(Bitboard squares) {
  SquareList list{};
  for (; squares; squares &= squares - 1)
    list.squares[list.count++] = static_cast<std::uint8_t>(std::countr_zero(squares));
  return list;
}

}  // namespace

void InitBoardTables() {
  for (int line = 0; line < 4; ++line)
    for (int s = 0; s < 64; ++s) {
      // Slots no occupancy reaches keep the empty list; they are never read.
      LineList[line][s].fill(SquareList{});
      LineAttacks[line][s].fill(0);
      const Bitboard mask = LineMask[line][s];
      Bitboard sub = 0;
      do {
        const int index = LineIndex(line, s, sub);
        const Bitboard reach = LineReach(line, s, sub);
        LineAttacks[line][s][index] = reach;
        LineList[line][s][index] = ListOf(reach);
        sub = (sub - mask) & mask;  // next subset of the mask
      } while (sub);
    }
}
