// FEN parsing into a fresh record, its checks, and FEN writing.
#include "board/fen.h"

#include <algorithm>
#include <bit>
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

// Standard castling letters, each kept only with its king and rook at home.
void ParseStandardCastling(std::string_view field, Position& pos) {
  constexpr char LETTERS[CASTLE_RIGHT_COUNT] = {'K', 'Q', 'k', 'q'};
  for (int right = 0; right < CASTLE_RIGHT_COUNT; ++right) {
    const int side = right / 2;
    if (field.find(LETTERS[right]) != std::string_view::npos && (pos.pieces[side][KING] & Bit(pos.castleKing[side])) &&
        (pos.pieces[side][ROOK] & Bit(pos.castleRook[right])))
      pos.castleMask &= ~CastleRightSquares(pos, right);
  }
}

// Chess960 castling: Shredder letters (the rook's file, A-H for White, a-h for Black) or X-FEN
// (K and Q for the outermost rook on that side of the king, a file letter for an inner one).
// A letter whose rook is not there, a king off its back rank, or two rooks for one right make
// the field bad.
bool ParseChess960Castling(std::string_view field, Position& pos) {
  if (field == "-") return true;
  std::array<bool, CASTLE_RIGHT_COUNT> granted{};
  for (const char c : field) {
    const int side = c >= 'a' ? BLACK : WHITE;
    const char letter = static_cast<char>(side == BLACK ? c - 'a' + 'A' : c);
    const Bitboard backRank = side == WHITE ? RANK_1 : RANK_8;
    const Bitboard king = pos.pieces[side][KING] & backRank;
    const Bitboard rooks = pos.pieces[side][ROOK] & backRank;
    if (!king || (letter != 'K' && letter != 'Q' && (letter < 'A' || letter > 'H'))) return false;
    const int kingSquare = BitScan(king);
    const Bitboard above = rooks & ~(Bit(kingSquare) | (Bit(kingSquare) - 1));  // towards file h
    const Bitboard below = rooks & (Bit(kingSquare) - 1);                       // towards file a
    int rook = -1;
    if (letter == 'K' && above)
      rook = 63 - std::countl_zero(above);
    else if (letter == 'Q' && below)
      rook = BitScan(below);
    else if (letter >= 'A' && letter <= 'H' && (rooks & Bit(RankOf(kingSquare) * 8 + (letter - 'A'))))
      rook = RankOf(kingSquare) * 8 + (letter - 'A');
    if (rook < 0) return false;
    const int right = 2 * side + (rook > kingSquare ? 0 : 1);
    if (granted[right] && pos.castleRook[right] != rook) return false;
    granted[right] = true;
    pos.castleKing[side] = static_cast<std::uint8_t>(kingSquare);
    pos.castleRook[right] = static_cast<std::uint8_t>(rook);
  }
  for (int right = 0; right < CASTLE_RIGHT_COUNT; ++right)
    if (granted[right]) pos.castleMask &= ~CastleRightSquares(pos, right);
  // A right not granted keeps the standard rook square, unless the king stands there (a king
  // on the a- or h-file): then both of its squares would read as untouched and the right as
  // held. Any back-rank square still marked touched keeps it lost.
  for (int right = 0; right < CASTLE_RIGHT_COUNT; ++right) {
    if (granted[right] || !HasCastleRight(pos, right)) continue;
    const Bitboard backRank = right / 2 == WHITE ? RANK_1 : RANK_8;
    pos.castleRook[right] = static_cast<std::uint8_t>(BitScan(pos.castleMask & backRank));
  }
  return true;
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
    case FenStatus::BAD_CASTLING: return "castling field names a rook that is not there, or a king off its back rank";
  }
  return "unknown";
}

FenStatus SetupFromFen(Position& out, std::string_view fen, bool chess960) {
  if (fen.find_first_not_of(" \t\r\n") == std::string_view::npos) fen = START_FEN;
  Position pos{};
  pos.castleMask = RANK_1 | RANK_8;
  pos.chess960 = chess960 ? 1 : 0;
  pos.castleKing = STANDARD_CASTLE_KING;
  pos.castleRook = STANDARD_CASTLE_ROOK;
  if (!ParsePlacement(NextField(fen), pos)) return FenStatus::BAD_PLACEMENT;
  for (int side = 0; side < 2; ++side)
    for (int kind = PAWN; kind <= KING; ++kind) pos.pieces[side][0] |= pos.pieces[side][kind];
  const std::string_view side = NextField(fen);
  if (side != "w" && side != "b") return FenStatus::BAD_SIDE;
  pos.ctm = side == "w" ? 0 : 1;
  if (const FenStatus status = CheckMaterial(pos); status != FenStatus::OK) return status;
  if (SideInCheck(pos, pos.ctm ^ 1)) return FenStatus::OPPONENT_IN_CHECK;
  const std::string_view castling = NextField(fen);
  if (!chess960)
    ParseStandardCastling(castling, pos);
  else if (!ParseChess960Castling(castling, pos))
    return FenStatus::BAD_CASTLING;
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

void CastlingRightsText(const Position& pos, char* text) {
  char* out = text;
  for (int right = 0; right < CASTLE_RIGHT_COUNT; ++right) {
    if (!HasCastleRight(pos, right)) continue;
    // Shredder form in a Chess960 game: the rook's file, in the case of its side.
    const char file = static_cast<char>((right / 2 == WHITE ? 'A' : 'a') + FileOf(pos.castleRook[right]));
    *out++ = pos.chess960 ? file : "KQkq"[right];
  }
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
  CastlingRightsText(pos, out);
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
