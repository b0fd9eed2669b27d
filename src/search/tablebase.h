// Syzygy endgame tablebases as the search uses them: the folders of SyzygyPath checked and
// loaded, the probe of the search nodes and its scores, and the root moves that keep the
// tables' best result.
#pragma once

#include <optional>
#include <string_view>

#include "board/position.h"
#include "eval/eval.h"
#include "search/root_search.h"
#include "search/score.h"
#include "search/search_params.h"
#include "search/search_thread.h"

// A tablebase win found at ply p scores TB_WIN_SCORE - p, a loss the negative: counted from the
// root like mate scores, below every mate score and above every evaluation, so that the search
// prefers a mate to a tablebase win and a tablebase win to any evaluation.
constexpr int TB_WIN_SCORE = 31000;
// A score at or beyond +-TB_WIN_THRESHOLD (and short of a mate) is a tablebase result.
constexpr int TB_WIN_THRESHOLD = TB_WIN_SCORE - MAX_PLY;
static_assert(TB_WIN_SCORE < MATE_THRESHOLD && TB_WIN_THRESHOLD > EVAL_LIMIT);

// Pieces, kings included, of the largest table loaded; 0 when none, and then nothing is
// probed. Written by LoadTablebases between searches, read by every search thread.
extern int tablebasePieces;

// Checks the folders of `path` (separated by ':') and loads their tables; "" or "<empty>"
// turns them off. Replies with info string lines: the table files found and the largest table,
// and each folder left out (missing, or holding a file whose contents are another table's).
// Returns the number of table files found. Only between searches.
int LoadTablebases(std::string_view path);

// Whether the node probes past the cheap tests: no castling rights, few enough pieces, and,
// for the largest tables probed, depth enough (half-plies).
bool TablebaseProbeAllowed(const Position& pos, int depth);

// Whether a search node probes: right after a capture or pawn move (the library's probe
// needs a halfmove clock of 0) and where TablebaseProbeAllowed says.
inline bool ShouldProbeTablebase(const Position& pos, int depth) {
  return tablebasePieces != 0 && pos.halfmoveClock == 0 && TablebaseProbeAllowed(pos, depth);
}

// A node's value by the tables, for the side to move at `ply`, and what it bounds: a win is a
// lower bound (a mate may be found above it), a loss an upper bound, a draw exact.
struct TablebaseValue {
  int score;
  int bound;
};

// The probe of a node that ShouldProbeTablebase allows; none when the tables fail. Under
// Syzygy50MoveRule a win the rule undoes (or a loss it saves) is a draw, one centipawn to
// the side that would win. Counts a hit for the running thread.
std::optional<TablebaseValue> ProbeTablebase(const Position& pos, int ply);

// The half-plies added to a node's depth when a tablebase value is stored: it holds at any
// depth.
constexpr int TB_STORE_EXTRA_DEPTH = 12;

// The running search's root in the tables: whether it is, and the score of its result as the
// search would give it one ply down. Written by KeepBestTablebaseMoves (and cleared by the think
// driver) at the start of each search; read by the progress lines.
struct RootTablebase {
  bool inTables;
  int score;
};
extern RootTablebase rootTablebase;

// At the root in the tables: keeps in `allowed` only the moves whose result is the best the
// tables give among them (by distance to zero where those tables are, so that a win is won
// within the fifty-move rule) and sets rootTablebase. False, with `allowed` untouched, when the
// root is not in the tables.
bool KeepBestTablebaseMoves(const Position& root, RootMoveSet& allowed);

// The score a progress line shows for a root score: at a root in the tables its result, unless
// the search has found a mate for the winning side (or, at a lost root, against it).
int ShownRootScore(int score);
