// The 32-bit move code and its coordinate text.
#pragma once

#include <array>
#include <string_view>

#include "board/types.h"

struct Position;

//  bits  0-5   destination square
//  bits  6-11  origin square
//  bits 12-14  MoveKind
//  bit  15     always 0
//  bits 16-31  ordering score, used only inside the move picker
// 0 is the null move.
using Move = int;

enum MoveKind : int {
  MOVE_NORMAL = 0,
  MOVE_DOUBLE_STEP = 1,
  MOVE_EN_PASSANT = 2,
  MOVE_CASTLE = 3,  // written as the king's move
  MOVE_PROMO_QUEEN = 4,
  MOVE_PROMO_KNIGHT = 5,
  MOVE_PROMO_ROOK = 6,
  MOVE_PROMO_BISHOP = 7
};

// Room for every move of any position the set-up accepts (the most known is 218).
constexpr int MAX_MOVES = 256;

constexpr Move MakeMoveCode(int from, int to, int kind) { return kind << 12 | from << 6 | to; }
constexpr int MoveTo(Move m) { return m & 63; }
constexpr int MoveFrom(Move m) { return (m >> 6) & 63; }
constexpr int MoveKindOf(Move m) { return (m >> 12) & 7; }

// Piece kind placed by a promotion, [MoveKind]: queen, knight, rook, bishop.
constexpr std::array<int, 8> PROMOTION_PIECE = {0, 0, 0, 0, QUEEN, KNIGHT, ROOK, BISHOP};

constexpr Move WHITE_CASTLE_KING_SIDE = 0x3106;   // e1g1
constexpr Move WHITE_CASTLE_QUEEN_SIDE = 0x3102;  // e1c1
constexpr Move BLACK_CASTLE_KING_SIDE = 0x3F3E;   // e8g8
constexpr Move BLACK_CASTLE_QUEEN_SIDE = 0x3F3A;  // e8c8
static_assert(MakeMoveCode(E2, E4, MOVE_DOUBLE_STEP) == 0x131C);
static_assert(MakeMoveCode(A7, A8, MOVE_PROMO_KNIGHT) == 0x5C38);
static_assert(MakeMoveCode(E1, G1, MOVE_CASTLE) == WHITE_CASTLE_KING_SIDE);

// Coordinate text ("e2e4", "e7e8q", "null" for 0) into a buffer of at least 6 bytes.
void MoveToText(Move m, char* text);
// A buffer for it (and for the other short texts of a move: its castling rights, "N/A").
constexpr int MOVE_TEXT_SIZE = 8;

// The legal move of `pos` whose coordinate text equals `text`, letter case ignored; 0 when
// there is none.
Move LegalMoveFromText(const Position& pos, std::string_view text);

// Finds the legal move of `current` whose text equals `text` (letter case ignored) and makes
// it into `next`, with next.inCheck set. Returns 1 on success, 0 when no legal move matches
// (then `next` is untouched).
[[nodiscard]] int TextToMove(const Position& current, Position& next, std::string_view text);
