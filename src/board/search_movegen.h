// Move generators of the search: captures, captures with checks, check evasions, and the
// test whether a remembered move can be played.
#pragma once

#include "board/move.h"
#include "board/types.h"

struct Position;

// The generators below write pseudo-legal moves (the mover's king may be left attacked)
// with bits 15-31 clear into `list`, which holds at least MAX_MOVES entries, and return
// the count. Promotions stop at queen and knight: a rook or bishop does nothing a queen
// cannot, short of dodging a stalemate.

// Captures towards file a then file h, en passant included, then promotion pushes, then
// knight, bishop-line, rook-line and king captures.
int GenerateCaptures(const Position& pos, Move* list);

// Captures as above plus the quiet moves that may give check, directly or by uncovering a
// line; every promotion is to a queen. The check test is by geometry alone, so some moves
// give no check and a pawn move can appear twice. Castling is never written.
int GenerateCapturesAndChecks(const Position& pos, Move* list);

// For the side to move in check: every king step, then the captures and blocks of each
// checker. A king capture of an adjacent checker appears twice; in double check most moves
// written are illegal. Interposing promotions are to a queen only.
int GenerateEvasions(const Position& pos, Move* list);

// Captures of the enemy piece on `square`: pawns (promoting to queen then knight), knights,
// the king, then bishop-line and rook-line pieces. None when no enemy piece stands there.
int GenerateCapturesOf(const Position& pos, Move* list, int square);

// Moves of pawns, knights and sliders onto `targets`, a set of empty squares (those between
// a king and its checker); a push onto the last rank promotes to a queen only.
int GenerateInterpositions(const Position& pos, Move* list, Bitboard targets);

// En-passant captures onto the en-passant square, capturing pawns in ascending order.
int GenerateEnPassant(const Position& pos, Move* list);

// 1 when `m` (a killer or a hash-table move from another position; bits 16-31 may hold an
// ordering score) is a move GenerateAll would write here, else 0. En passant is always
// refused.
[[nodiscard]] int IsPseudoLegal(const Position& pos, Move m);

// Appends, after the `count` moves already in `list`, the quiet moves of `pieces` along
// their diagonals, files and ranks (each piece in ascending order, lines DIAG, ANTI, FILE,
// RANK); squares of `occupancy` stop a line. `list` must have room for them. Returns the new
// count.
int AddQuietLineMoves(Move* list, int count, Bitboard pieces, Bitboard occupancy);
