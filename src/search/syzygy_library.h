// The tablebase prober behind one narrow door: Debian's Fathom library where the build has it
// (syzygy_fathom.cpp), nothing where it has not (syzygy_absent.cpp, the browser build). Callers
// pass only positions the engine made or set up legally, without castling rights.
#pragma once

#include <array>

#include "board/position.h"

// Whether this build can probe tables at all.
bool SyzygyBuilt();

// Loads the tables of the folders in `path` (separated by ':', never empty; a second call
// replaces the first one's tables). Returns the pieces, kings included, of the largest table
// the library took; 0 when it took none.
int SyzygyLoad(const char* path);

// Win, draw or loss for the side to move, the fifty-move rule aside (a cursed win or blessed
// loss is one that the rule turns into a draw).
enum class SyzygyWdl : int { LOSS, BLESSED_LOSS, DRAW, CURSED_WIN, WIN, FAILED };

// For a position whose halfmove clock is 0: a capture or pawn move has just been made.
SyzygyWdl SyzygyProbeWdl(const Position& pos);

// A root move and its rank by the tables: 1000 a sure win, less down to 900 a win that needs
// most of what the fifty-move rule leaves, 0 a draw, -1000 a loss (and the like for losses).
struct SyzygyRootMove {
  Move move;
  int rank;
};

// Ranks every legal move of the root by distance to zero where those tables are there, else by
// win/draw/loss. `repeated`: a position has repeated since the last capture or pawn move, so a
// win must make progress. `fiftyMoveRule`: wins it would undo count as draws. Returns the
// number of moves ranked, 0 when the tables cannot rank them all.
int SyzygyRankRootMoves(const Position& pos, bool repeated, bool fiftyMoveRule,
                        std::array<SyzygyRootMove, MAX_MOVES>& ranked);
