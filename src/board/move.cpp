// Move text: writing coordinate notation and matching it against the legal moves.
#include "board/move.h"

#include "board/position.h"

void MoveToText(Move m, char* text) {
  if (m == 0) {
    // The null move is written as the four letters of "null" plus a terminator, five bytes in all.
    for (const char c : std::string_view("null")) *text++ = c;
    *text = '\0';
    return;
  }
  const int from = MoveFrom(m);
  const int to = MoveTo(m);
  text[0] = static_cast<char>('a' + FileOf(from));
  text[1] = static_cast<char>('1' + RankOf(from));
  text[2] = static_cast<char>('a' + FileOf(to));
  text[3] = static_cast<char>('1' + RankOf(to));
  const int kind = MoveKindOf(m);
  // Only promotions add a fifth letter, taken from the kind minus MOVE_PROMO_QUEEN:
  // MOVE_PROMO_KNIGHT (5) gives 'n'. Other moves end after four characters.
  text[4] = kind >= MOVE_PROMO_QUEEN ? "qnrb"[kind - MOVE_PROMO_QUEEN] : '\0';
  text[5] = '\0';
}

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

Move LegalMoveFromText(const Position& pos, std::string_view text) {
  Move list[MAX_MOVES];
  // The whole legal list is generated on each call, and the first match in generation order is
  // returned.
  const int count = GenerateLegal(pos, list);
  for (int i = 0; i < count; ++i) {
    char moveText[MOVE_TEXT_SIZE];
    MoveToText(list[i], moveText);
    // Lengths must match, so "e7e8" never matches a promotion written "e7e8q".
    if (EqualIgnoringCase(moveText, text)) return list[i];
  }
  return 0;
}

int TextToMove(const Position& current, Position& next, std::string_view text) {
  const Move move = LegalMoveFromText(current, text);
  if (move == 0) return 0;
  MakeMove(current, next, move);
  // MakeMove leaves inCheck to its caller, so it is set here for the side now to move.
  next.inCheck = SideInCheck(next, SideToMove(next));
  return 1;
}
