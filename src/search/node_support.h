// What every search node shares: the poll, repetitions, check tests, PV lines, limits.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"
#include "search/history.h"

// At this ply every node answers with its static evaluation: the per-ply tables end here.
constexpr int MAX_SEARCH_PLY = MAX_PLY - 1;

// A principal variation: up to 63 moves, ended by 0.
constexpr int PV_LENGTH = 64;
using PvLine = std::array<Move, PV_LENGTH>;

// Incremented at every node entry; the input is polled when its low 11 bits are 0.
extern std::uint32_t pollCounter;

// The poll of every node: reads input every 2048 entries and applies the stop, node-limit and
// deadline tests. Returns true when the node must return at once (the stop flag is set).
bool PollStops();

// Whether the position repeats an earlier one with the same side to move, within the last
// 40 positions and not across a null move.
bool IsRepetition(const Position& child);

// The score of a repeated position for the side to move there, at `ply`.
int RepetitionScore(int ply);

// A capture, promotion or en-passant move: searched by the tactical rules, never reduced.
bool IsTactical(const Position& pos, Move move);

// Whether the moving piece, on its destination square, attacks the enemy king (no discovery).
bool GivesDirectCheck(const Position& pos, Move move);

// Makes `move` into `child`; false (with the node count taken back) when it leaves the
// mover's king attacked. Sets the child's in-check flag otherwise.
bool MakeLegalMove(const Position& pos, Position& child, Move move);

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
