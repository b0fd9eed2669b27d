// Text of a Polyglot book move, with the format's castling notation turned into ours.
#include "shell/book_entry.h"

#include "board/position.h"

namespace {

// The king-takes-rook destination of each castling move, and where our notation puts the king.
struct CastleText {
  int kingSquare;
  int rookSquare;
  int kingTarget;
};
constexpr std::array<CastleText, 4> CASTLE_TEXTS = {{{E1, H1, G1}, {E1, A1, C1}, {E8, H8, G8}, {E8, A8, C8}}};

}  // namespace

void BookMoveText(const Position& pos, std::uint16_t move, char* text) {
  const int from = (move >> 6) & 63;
  int to = move & 63;
  const int promotion = (move >> 12) & 7;
  for (const CastleText& castle : CASTLE_TEXTS) {
    const int side = castle.kingSquare == E1 ? WHITE : BLACK;
    if (from == castle.kingSquare && to == castle.rookSquare && (pos.pieces[side][KING] & Bit(castle.kingSquare)))
      to = castle.kingTarget;
  }
  text[0] = static_cast<char>('a' + FileOf(from));
  text[1] = static_cast<char>('1' + RankOf(from));
  text[2] = static_cast<char>('a' + FileOf(to));
  text[3] = static_cast<char>('1' + RankOf(to));
  // '?' is no promotion letter, so the text matches no legal move and the entry counts as broken.
  text[4] = promotion == 0 ? '\0' : promotion <= 4 ? "nbrq"[promotion - 1] : '?';
  text[5] = '\0';
}
