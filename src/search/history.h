// Ordering memory shared by the search nodes: killer pairs, history counters, gains.
#pragma once

#include <array>
#include <cstdint>

#include "board/position.h"

// Per-ply tables hold this many plies; the search never goes deeper.
constexpr int MAX_PLY = 128;

// Two killer moves per ply: the main pair for nodes not in check, the evasion pair for
// nodes in check (and the quiescence search). 16-bit move codes, 0 = none. Written by the
// nodes on a beta cut-off; cleared by the think driver at every search start.
extern std::array<std::array<Move, 2>, MAX_PLY> mainKillers;
extern std::array<std::array<Move, 2>, MAX_PLY> evasionKillers;

// Cut-off and other counts of quiet moves, [side][piece type][destination]. Written by the
// nodes after cut-offs; reset by the think driver on a new game.
extern std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> historyCut;
extern std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> historyOther;

// Change of static evaluation a quiet move produced when last searched, millipawns,
// [side][piece type][from][to]. Written by the nodes.
extern std::array<std::array<std::array<std::array<int, 64>, 64>, 8>, 2> gainTable;

// 0..31999: the share of cut-offs among the searches of that piece type to that square.
int HistoryScore(int side, int pieceType, int to);

// On a beta cut-off by a quiet move (not a capture or promotion).
void UpdateKillers(std::array<Move, 2>& pair, Move move);

// A quiet move tried at a node: what the history and gain updates need.
struct QuietMove {
  int pieceType;
  int from;
  int to;
  int gain;       // measured change of static evaluation
  bool measured;  // whether the gain was measured
};

// After a cut-off by quiet move `cut` (an index into moves), over every quiet move tried
// there, in order: the cut move's count and the others' counts grow by plies squared; then
// every measured gain is remembered (a remembered gain fades by 1 per update).
void UpdateAfterQuietCut(int side, const QuietMove* moves, int count, int cut, int depth);

// Resets the history counters and gains (on a new game) and empties the killer pairs
// (every search).
void ClearHistory();
void ClearKillers();
