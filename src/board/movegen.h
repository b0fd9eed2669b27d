// Move generation for the root and the shell, and attacked-square questions.
#pragma once

#include "board/move.h"
#include "board/types.h"

struct Position;

// Every pseudo-legal move of the side to move, in the fixed generation order; `list` holds
// at least MAX_MOVES entries. Returns the count.
int GenerateAll(const Position& pos, Move* list);

// The legal moves among them, in the same order; `list` holds at least MAX_MOVES entries.
int GenerateLegal(const Position& pos, Move* list);

// The castling moves of `side` (king side first); returns 0, 1 or 2.
int GenerateCastling(const Position& pos, int side, Move* list);

// Every square attacked by `side` (squares it occupies may appear through pawns and sliders).
Bitboard AttackedBy(const Position& pos, int side);

// Whether `side` attacks `square` with the board's occupancy `occ`.
bool SquareAttacked(const Position& pos, int square, int side, Bitboard occ);

// 1 when the king of `side` is attacked.
int SideInCheck(const Position& pos, int side);

// Kind (1..6) of the piece of `side` on `square`, or 0 when it holds none of them.
int PieceTypeOn(const Position& pos, int side, int square);

// Whether a pseudo-legal move of `pos` leaves the mover's king unattacked, decided without
// making it.
bool MoveIsLegal(const Position& pos, Move m);
