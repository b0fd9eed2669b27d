// Pawn structure evaluation and its hash table keyed by the pawn-and-king key.
#pragma once

#include <array>
#include <cstdint>

#include "eval/score_pair.h"

struct Position;

struct PawnEntry {
  std::uint32_t keyLow;
  std::uint32_t keyHigh;
  ScorePair score;                                    // pawn structure, white minus black, millipawns
  std::array<std::array<std::uint8_t, 8>, 2> passed;  // [side]: passed pawn squares, 0 ends a short list
};

constexpr int PAWN_TABLE_SIZE = 131072;

struct EvalCaches;

// The pawn table of the running thread (thread_caches.h): written by EvaluatePawns (every miss
// replaces its slot), emptied by ClearPawnTable when the evaluation tables are rebuilt or
// "Clear Hash" asks.

// The pawn-structure entry of the position: looked up in the running thread's table, or
// computed and stored there.
const PawnEntry& EvaluatePawns(const Position& pos);

// Computes the entry for the position from scratch (keys included), without the table.
PawnEntry ComputePawnEntry(const Position& pos);

// Empties the running thread's table, or the given set's (both key words of every entry).
void ClearPawnTable();
void ClearPawnTable(EvalCaches& caches);

// Per-side pawn-structure terms, for the evaluation breakdown.
enum PawnTerm : int {
  PAWN_ISLANDS,
  PAWN_DOUBLED,
  PAWN_ISOLATED,
  PAWN_BACKWARD,
  PAWN_EXPOSED,
  PAWN_PHALANX,
  PAWN_SHELTER,
  PAWN_STORM,
  PAWN_SHELTER_COUNT,
  PAWN_TERM_COUNT
};

// The pawn terms of one side, each an exact sum of its table entries.
using PawnTerms = std::array<ScorePair, PAWN_TERM_COUNT>;
PawnTerms ComputePawnTerms(const Position& pos, int side);
