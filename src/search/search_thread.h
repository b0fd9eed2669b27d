// What a search thread writes while it searches, kept in one record per thread, and the stop
// flag that reaches every thread. The single-threaded engine is this design with one record.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "board/position.h"

// Per-ply tables hold this many plies; the search never goes deeper.
constexpr int MAX_PLY = 128;

struct RootMove {
  Move move;
  int score;  // of the iteration that last searched it with a full window
};

struct SearchThread {
  // Two killer moves per ply: the main pair for nodes not in check, the evasion pair for
  // nodes in check (and the quiescence search). 16-bit move codes, 0 = none. Written on beta
  // cut-offs; cleared at every search start.
  std::array<std::array<Move, 2>, MAX_PLY> mainKillers{};
  std::array<std::array<Move, 2>, MAX_PLY> evasionKillers{};
  // Cut-off and other counts of quiet moves, [side][piece type][destination]; reset on a new
  // game.
  std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> historyCut{};
  std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> historyOther{};
  // Change of static evaluation a quiet move produced when last searched, millipawns,
  // [side][piece type][from][to].
  std::array<std::array<std::array<std::array<int, 64>, 64>, 8>, 2> gainTable{};
  // The root moves in search order; built at iteration 1, reordered after every iteration.
  std::array<RootMove, MAX_MOVES> rootMoves{};
  int rootMoveCount{};
  // The best root move when it led the second by more than the easy-move margin after
  // iteration 1, else 0; and the new best moves stored by the last root search.
  Move easyMove{};
  int bestChanges{};
  // Nodes of this thread's current search: every legal move and null move it makes while the
  // stop flag is clear. Written only by its own thread (a relaxed load and store, no locked
  // instruction), read by the main thread for the totals.
  std::atomic<std::uint64_t> nodes{};
  // Tablebase probes of this thread's current search that found the position, written and read
  // like the node count.
  std::atomic<std::uint64_t> tbHits{};
  // The deepest ply a node of this thread's current iteration stood at, for the progress
  // lines; written by its own thread only.
  std::atomic<int> selDepth{};
  // Node entries, which pace the polls; and the main thread's clock reading at which it next
  // reads its input.
  std::uint32_t pollCounter{};
  double nextInputPoll{};
  // The main thread reads the input, keeps the clock, prints and answers; helpers only search.
  bool isHelper{};
};

// The main thread's record (its evaluation caches are the evaluation's own).
extern SearchThread mainThread;
// The record of the thread running this code: the main record, or a helper's own.
extern thread_local SearchThread* searchThread;

// Set by "stop", by the main thread's limits (nodes, deadline), by the shell at the end of
// input and by the main thread when its search ends; cleared by the think driver at the start
// of each search. Every node of every thread returns at once while it is set.
extern std::atomic<int> stopFlag;

// The nodes of the running search, over every thread.
std::uint64_t TotalNodes();
// Its tablebase hits, over every thread.
std::uint64_t TotalTbHits();
// The deepest ply of the threads' current iterations.
int MaxSelDepth();

// Notes that a node of the running thread stands at `ply`.
inline void NoteSelDepth(SearchThread& thread, int ply) {
  if (ply > thread.selDepth.load(std::memory_order_relaxed)) thread.selDepth.store(ply, std::memory_order_relaxed);
}
