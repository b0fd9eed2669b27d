// FEN parsing into a fresh record, its checks, and FEN writing.
#include "board/fen.h"

#include <algorithm>
#include <cstdio>

#include "board/position.h"
#include "platform/numbers.h"

namespace {

constexpr const char* FEN_LETTERS = "PNBRQKpnbrqk ";

// Splits off the next blank-separated field.
std::string_view NextField(std::string_view& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(begin);
  const auto length = std::min(text.find_first_of(" \t\r\n"), text.size());
  const std::string_view field = text.substr(0, length);
  text.remove_prefix(length);
  return field;
}

bool ParsePlacement(std::string_view field, Position& pos) {
  int rank = 7;
  int file = 0;
  for (const char c : field) {
    if (c == '/') {
      if (file != 8 || rank == 0) return false;
      --rank;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 8) return false;
    } else {
      const char* letter = std::find(FEN_LETTERS, FEN_LETTERS + 12, c);
      if (letter == FEN_LETTERS + 12 || file > 7) return false;
      const int index = static_cast<int>(letter - FEN_LETTERS);
      pos.pieces[index / 6][index % 6 + 1] |= Bit(MakeSquare(file, rank));
      ++file;
    }
  }
  return rank == 0 && file == 8;
}

// More pieces than the side's missing pawns could have promoted to.
bool TooManyPieces(const Position& pos, int side) {
  const auto& p = pos.pieces[side];
  const int pawns = PopCount(p[PAWN]);
  const int promoted = std::max(0, PopCount(p[QUEEN]) - 1) + std::max(0, PopCount(p[ROOK]) - 2) +
                       std::max(0, PopCount(p[BISHOP]) - 2) + std::max(0, PopCount(p[KNIGHT]) - 2);
  return pawns > 8 || PopCount(p[0]) > 16 || promoted > 8 - pawns;
}

FenStatus CheckMaterial(const Position& pos) {
  for (int side = 0; side < 2; ++side) {
    if (PopCount(pos.pieces[side][KING]) != 1) return FenStatus::BAD_KINGS;
    if (pos.pieces[side][PAWN] & (RANK_1 | RANK_8)) return FenStatus::PAWN_ON_BACK_RANK;
    if (TooManyPieces(pos, side)) return FenStatus::TOO_MANY_PIECES;
  }
  return FenStatus::OK;
}

// Castling letters, each kept only with its king and rook at home.
void ParseCastling(std::string_view field, Position& pos) {
  struct Right {
    char letter;
    int side;
    int rook;
    Bitboard squares;
  };
  constexpr Right RIGHTS[4] = {{'K', WHITE, H1, WHITE_KING_SIDE},
                               {'Q', WHITE, A1, WHITE_QUEEN_SIDE},
                               {'k', BLACK, H8, BLACK_KING_SIDE},
                               {'q', BLACK, A8, BLACK_QUEEN_SIDE}};
  for (const Right& right : RIGHTS) {
    const int king = right.side == WHITE ? E1 : E8;
    if (field.find(right.letter) != std::string_view::npos && (pos.pieces[right.side][KING] & Bit(king)) &&
        (pos.pieces[right.side][ROOK] & Bit(right.rook)))
      pos.castleMask &= ~right.squares;
  }
}

// The en-passant field, kept only when the double step it implies can have been played.
void ParseEnPassant(std::string_view field, Position& pos) {
  const int s = SideToMove(pos);
  const char wantRank = s == WHITE ? '6' : '3';
  if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' || field[1] != wantRank) return;
  const int target = MakeSquare(field[0] - 'a', field[1] - '1');
  const int forward = s == WHITE ? -8 : 8;  // direction the opponent's pawn moved
  const int origin = target - forward;
  const int destination = target + forward;
  const Bitboard occ = pos.pieces[0][0] | pos.pieces[1][0];
  if (!(pos.pieces[s ^ 1][PAWN] & Bit(destination)) || (occ & (Bit(target) | Bit(origin)))) return;
  pos.lastMove = MakeMoveCode(origin, destination, MOVE_NORMAL);
  const Bitboard d = Bit(destination);
  if ((((d >> 1) & NOT_FILE_H) | ((d << 1) & NOT_FILE_A)) & pos.pieces[s][PAWN]) {
    pos.epSquare = Bit(target);
    pos.key ^= ZobristPiece[1][0][target];
  }
}

// Halfmove clocks are read and written up to this count: every count from 100 on means the
// same to the rule, and the moves made from a position can then never overflow the clock.
constexpr int MAX_HALFMOVE_CLOCK = 9999;

// The halfmove-clock field: plies since the last capture or pawn move. A missing field or one
// that is not a plain count reads as 0.
int ParseHalfmoveClock(std::string_view field) {
  return IsInteger(field) ? std::clamp(ParseIntSaturating(field), 0, MAX_HALFMOVE_CLOCK) : 0;
}

}  // namespace

const char* FenStatusText(FenStatus status) {
  switch (status) {
    case FenStatus::OK: return "ok";
    case FenStatus::BAD_PLACEMENT: return "bad piece placement";
    case FenStatus::BAD_SIDE: return "side to move must be w or b";
    case FenStatus::BAD_KINGS: return "each side needs exactly one king";
    case FenStatus::PAWN_ON_BACK_RANK: return "pawn on rank 1 or 8";
    case FenStatus::TOO_MANY_PIECES: return "too many pieces";
    case FenStatus::OPPONENT_IN_CHECK: return "side not to move is in check";
  }
  return "unknown";
}

FenStatus SetupFromFen(Position& out, std::string_view fen) {
  if (fen.find_first_not_of(" \t\r\n") == std::string_view::npos) fen = START_FEN;
  Position pos{};
  pos.castleMask = 0xFF000000000000FFULL;
  if (!ParsePlacement(NextField(fen), pos)) return FenStatus::BAD_PLACEMENT;
  for (int side = 0; side < 2; ++side)
    for (int kind = PAWN; kind <= KING; ++kind) pos.pieces[side][0] |= pos.pieces[side][kind];
  const std::string_view side = NextField(fen);
  if (side != "w" && side != "b") return FenStatus::BAD_SIDE;
  pos.ctm = side == "w" ? 0 : 1;
  if (const FenStatus status = CheckMaterial(pos); status != FenStatus::OK) return status;
  if (SideInCheck(pos, pos.ctm ^ 1)) return FenStatus::OPPONENT_IN_CHECK;
  ParseCastling(NextField(fen), pos);
  pos.inCheck = SideInCheck(pos, pos.ctm);
  pos.key = ComputeKey(pos);
  pos.pawnKey = ComputePawnKey(pos);
  pos.materialKey = ComputeMaterialKey(pos);
  pos.psqScore = ComputePsqScore(pos);
  pos.phase = ComputePhase(pos);
  ParseEnPassant(NextField(fen), pos);
  pos.halfmoveClock = ParseHalfmoveClock(NextField(fen));
  out = pos;
  return FenStatus::OK;
}

void CastlingRightsText(Bitboard castleMask, char* text) {
  char* out = text;
  for (std::size_t i = 0; i < CASTLE_RIGHTS.size(); ++i)
    if (!(castleMask & CASTLE_RIGHTS[i])) *out++ = "KQkq"[i];
  if (out == text) *out++ = '-';
  *out = '\0';
}

char PieceLetter(const Position& pos, int square, const char* letters) {
  for (int side = 0; side < 2; ++side)
    for (int kind = PAWN; kind <= KING; ++kind)
      if (pos.pieces[side][kind] & Bit(square)) return letters[side * 6 + kind - 1];
  return letters[12];
}

void PositionToFen(const Position& pos, FenText& text) {
  char* out = text.data();
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char letter = PieceLetter(pos, MakeSquare(file, rank), FEN_LETTERS);
      if (letter == ' ') {
        ++empty;
        continue;
      }
      if (empty) *out++ = static_cast<char>('0' + empty);
      empty = 0;
      *out++ = letter;
    }
    if (empty) *out++ = static_cast<char>('0' + empty);
    if (rank) *out++ = '/';
  }
  *out++ = ' ';
  *out++ = SideToMove(pos) == WHITE ? 'w' : 'b';
  *out++ = ' ';
  CastlingRightsText(pos.castleMask, out);
  while (*out) ++out;
  *out++ = ' ';
  // The en-passant field names the square behind a double step just played, whether or not
  // a capture is possible, as the position that was set up or reached says.
  const Move last = pos.lastMove;
  const bool doubleStep = last != 0 && (pos.movedKind == PAWN || pos.parent == nullptr) &&
                          (MoveTo(last) - MoveFrom(last) == 16 || MoveFrom(last) - MoveTo(last) == 16);
  if (doubleStep) {
    const int behind = (MoveFrom(last) + MoveTo(last)) / 2;
    *out++ = static_cast<char>('a' + FileOf(behind));
    *out++ = static_cast<char>('1' + RankOf(behind));
  } else {
    *out++ = '-';
  }
  std::snprintf(out, static_cast<std::size_t>(text.data() + text.size() - out), " %d 1",
                std::min(pos.halfmoveClock, MAX_HALFMOVE_CLOCK));
}
