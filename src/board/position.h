// Chief header of the board: the Position record, its keys, FEN set-up, moves and generators.
#pragma once

#include <array>
#include <cstdint>

#include "board/bitboard.h"
#include "board/types.h"
#include "eval/score_pair.h"

// The board record, copied whole for every move (copy-make, no unmake).
struct Position {
  int ctm;                                        // side-to-move counter; bit 0 is the side to move
  std::uint8_t inCheck;                           // 1 when the side to move is in check
  std::uint8_t chess960;                          // 1 in a Chess960 game (see castleKing)
  std::array<std::uint8_t, 2> castleKing;         // [side]: the king's start square
  std::array<std::array<Bitboard, 7>, 2> pieces;  // [side][kind]; kind 0 = all of the side
  Bitboard castleMask;        // touched castling squares; a right needs its king and rook squares clear
  Bitboard epSquare;          // en-passant target as a one-bit set, only when a capture is possible
  std::uint64_t key;          // Zobrist key
  std::uint64_t pawnKey;      // pawns and kings
  std::uint64_t materialKey;  // material signature
  ScorePair psqScore;         // material + piece-square, white minus black, millipawns
  int phase;                  // 1 per bishop, 2 per rook, 6 per queen
  int lastMove;               // the move that produced this record
  std::uint8_t movedKind;     // kind of the piece that made lastMove
  std::uint8_t capturedKind;  // kind removed by an ordinary or promotion capture
  // [right: K, Q, k, q]: the castling rook's start square. The king and rook start squares
  // are those of the standard game, or of the Chess960 arrangement the FEN set up; in a
  // Chess960 game a castling move is written as the king taking its own rook.
  std::array<std::uint8_t, 4> castleRook;
  int staticEval;          // written by the search
  int halfmoveClock;       // plies since the last capture or pawn move (the fifty-move rule)
  const Position* parent;  // the record this one was made from; null after set-up
};
static_assert(sizeof(Position) == 200, "copied for every move: keep it small");

constexpr int SideToMove(const Position& pos) { return pos.ctm & 1; }

#include "board/castling.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "board/move.h"
#include "board/movegen.h"
#include "board/search_movegen.h"
