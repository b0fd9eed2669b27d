// What every search node shares: the poll, repetitions, check tests, PV lines, limits.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"
#include "search/history.h"
#include "search/search_thread.h"

// At this ply every node answers with its static evaluation: the per-ply tables end here.
constexpr int MAX_SEARCH_PLY = MAX_PLY - 1;

// Depths are counted in half-plies.
constexpr int ONE_PLY = 2;
// Extensions of one move add at most one ply.
constexpr int MAX_EXTENSION = 2;
// Late-move reductions from this new depth on; from THREAT_REDUCTION_DEPTH on a move is
// reduced even when it threatens something.
constexpr int LMR_MIN_DEPTH = 6;
constexpr int THREAT_REDUCTION_DEPTH = 10;
// Beyond this many plies a late move that loses material reads further columns of the
// reduction table (the next LOSING_MOVE_COLUMNS), so it is reduced more.
constexpr int LOSING_MOVE_PLIES = 5;
constexpr int LOSING_MOVE_COLUMNS = 7;
// The number of legal replies a node assumes when it did not count them: many.
constexpr int UNCOUNTED_EVASIONS = 10;

// The column of the late-move-reduction table for the node's `lateMoves`-th late move.
int ReductionColumn(const Position& pos, Move move, int newDepth, int lateMoves);

// The depth of a reduced search; one ply or a little more goes straight to quiescence.
constexpr int ReducedDepth(int newDepth, int reduction) {
  const int reduced = newDepth - ONE_PLY - reduction;
  return reduced == ONE_PLY || reduced == ONE_PLY + 1 ? 0 : reduced;
}

// A non-negative value rounded to the nearest integer, halves up.
constexpr int RoundHalfUp(double value) { return static_cast<int>(value + 0.5); }

// A principal variation: up to 63 moves, ended by 0.
constexpr int PV_LENGTH = 64;
using PvLine = std::array<Move, PV_LENGTH>;

// How often the polls look, in node entries of the polling thread. Nodes are fast when memory
// is (a few microseconds at most), but a node that waits on memory can take a millisecond, so
// the main thread reads the clock every 16 entries and its input once a millisecond (and
// every 2048 entries, for a clock that counts whole seconds): a stop, a deadline or a move
// time is then seen within 16 node times and a millisecond. Every thread compares the node
// total with the limit every 1024 of its own entries, so a node limit is overrun by at most
// about 1024 nodes a thread.
constexpr std::uint32_t CLOCK_INTERVAL_MASK = 15;
constexpr std::uint32_t INPUT_INTERVAL_MASK = 2047;
constexpr std::uint32_t NODE_TOTAL_INTERVAL_MASK = 1023;
constexpr double INPUT_INTERVAL_SECONDS = 0.001;

// The poll of every node: reads input and applies the stop, node-limit and deadline tests as
// often as the intervals above say, never in the first iteration. Returns true when the node
// must return at once (the stop flag is set).
bool PollStops();

// Whether the position repeats an earlier one with the same side to move, in the search or in
// the game, since the last capture or pawn move and not across a null move.
bool IsRepetition(const Position& child);

// The score of a repeated position for the side to move there, at `ply`.
int RepetitionScore(int ply);

// A capture, promotion or en-passant move: searched by the tactical rules, never reduced.
bool IsTactical(const Position& pos, Move move);

// Whether the moving piece, on its destination square, attacks the enemy king (no discovery).
bool GivesDirectCheck(const Position& pos, Move move);

// Counts a node made by the running thread; a stopped search keeps the count it had at the
// stop. Only the thread itself writes its count, so a plain load and store do.
inline void CountNode() {
  if (stopFlag) return;
  std::atomic<std::uint64_t>& nodes = searchThread->nodes;
  nodes.store(nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Makes `move` into `child`; false (and no node counted) when it leaves the mover's king
// attacked. Counts the node and sets the child's in-check flag otherwise.
bool MakeLegalMove(const Position& pos, Position& child, Move move);

// Makes the null move into `child` and counts it.
void MakeNullMove(const Position& pos, Position& child);

// Number of legal evasions of a position in check.
int CountEvasions(const Position& pos);

// 0, 1 or 2: how much the piece the last move placed threatens (see the zero-window node).
int MoveThreatens(const Position& child);

// The move followed by the child's line, cut to fit.
void CopyPv(PvLine& line, Move move, const PvLine& child);

// Under-promotions are searched only onto a square from which a knight checks the enemy king.
bool SkippedUnderPromotion(const Position& pos, Move move);

// Squares a pawn of the side can reach without ever being attacked by an enemy pawn: a
// push there is not reduced (and is extended).
bool IsSafePawnAdvance(const Position& pos, Move move);
