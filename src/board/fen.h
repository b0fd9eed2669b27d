// FEN text to Position and back, with validation.
#pragma once

#include <array>
#include <string_view>

#include "board/types.h"

struct Position;

constexpr std::string_view START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

enum class FenStatus {
  OK,
  BAD_PLACEMENT,      // unknown character, a rank that is not 8 squares, not 8 ranks
  BAD_SIDE,           // side field other than "w" or "b"
  BAD_KINGS,          // not exactly one king per side
  PAWN_ON_BACK_RANK,  // a pawn on rank 1 or 8
  TOO_MANY_PIECES,    // more pieces than promotions of the pawns could give
  OPPONENT_IN_CHECK,  // the side not to move is in check
  BAD_CASTLING,       // Chess960: a castling letter without its rook, or the king off its back rank
};

const char* FenStatusText(FenStatus status);

// Sets `pos` to the position of a FEN (placement, side, and optionally castling, en-passant
// and halfmove-clock fields; the move number is ignored; an empty text is the start position).
// On failure `pos` is untouched. In the standard game castling rights whose king or rook is
// not at home, and an en-passant field that no double step can explain, are dropped rather
// than rejected. With `chess960` the castling field is read in Shredder form (rook files) or
// X-FEN (KQkq for the outermost rooks), a right without its rook is refused, and the game's
// castling moves are written as the king taking its own rook.
[[nodiscard]] FenStatus SetupFromFen(Position& pos, std::string_view fen, bool chess960 = false);

// The first five FEN fields of `pos` followed by the move number 1.
using FenText = std::array<char, 100>;
void PositionToFen(const Position& pos, FenText& text);

// The FEN castling field of the position ("KQkq", or the rooks' files in a Chess960 game;
// "-" for none) into at least 5 bytes.
void CastlingRightsText(const Position& pos, char* text);

// Letter of the piece on `square` from a 13-letter alphabet: white pawn..king, black
// pawn..king, then the empty square.
char PieceLetter(const Position& pos, int square, const char* letters);
