// Castling in the standard game and in Chess960: the four rights, their key term, the squares
// of a castling move and the moves themselves.
#pragma once

#include <array>
#include <cstdint>

#include "board/bitboard.h"
#include "board/move.h"

struct Position;

// The rights in FEN order: White king side, White queen side, Black king side, Black queen
// side. A right's side is right / 2; its king-side ones are even.
enum CastleRight : int { WHITE_OO, WHITE_OOO, BLACK_OO, BLACK_OOO, CASTLE_RIGHT_COUNT };

// Where castling puts the king and the rook, [right]: the g- or c-file, the f- or d-file, in
// every arrangement.
constexpr std::array<int, CASTLE_RIGHT_COUNT> CASTLE_KING_TO = {G1, C1, G8, C8};
constexpr std::array<int, CASTLE_RIGHT_COUNT> CASTLE_ROOK_TO = {F1, D1, F8, D8};

// The king and rook start squares of the standard game.
constexpr std::array<std::uint8_t, 2> STANDARD_CASTLE_KING = {E1, E8};
constexpr std::array<std::uint8_t, CASTLE_RIGHT_COUNT> STANDARD_CASTLE_ROOK = {H1, A1, H8, A8};

// The right's king and rook start squares, the squares castleMask must not have touched.
Bitboard CastleRightSquares(const Position& pos, int right);

// Whether the right is still held: neither its king nor its rook has moved (or been taken).
bool HasCastleRight(const Position& pos, int right);

// The key term of the rights held, one term per right; the standard game's squares give the
// standard game's values.
std::uint64_t CastleTerm(const Position& pos);

// The castling move of a held right: the king's move to its destination in the standard game,
// the king taking its own rook in a Chess960 game.
Move CastlingMove(const Position& pos, int right);

// The right a castling move of the side to move uses.
int CastlingRightOf(const Position& pos, Move move);
