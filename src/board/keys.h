// The position's derived fields: Zobrist tables, the castling term, and the three keys,
// the piece-square score and the phase computed from scratch.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "board/types.h"
#include "eval/score_pair.h"

struct Position;

// The engine's random generator (MT19937, 32-bit). Seeded with 1027 by InitZobrist, then
// re-seeded from the calendar time at start-up for the book's random choice.
extern std::mt19937 randomGenerator;

// Written once by InitZobrist at start-up. [side][kind][square]: kinds 1..6 key the pieces;
// [0][0][0..1] are the side-to-move keys, [1][0][sq] the en-passant keys; kind 7 is unused.
extern std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> ZobristPiece;
// Pawn and king entries only; 0 for every other kind.
extern std::array<std::array<std::array<std::uint64_t, 64>, 8>, 2> ZobristPawnKing;

// Per-piece weights of the material key, [side][kind]; kinds 1..5 used.
constexpr std::array<std::array<std::uint64_t, 8>, 2> MaterialWeight = {{
    {0, 0x959266A48DCA47CCULL, 0x71413FD9A034A3C7ULL, 0xD8F63C3CA4D78BA8ULL, 0xD223436CF274773BULL,
     0x8942899C1F94CB9DULL, 0, 0},
    {0, 0x4B23294BFBBFAD44ULL, 0xF8112711561565CCULL, 0xF4878684694633A3ULL, 0x874A4612B276E40AULL,
     0x1078D7C9FA595856ULL, 0, 0},
}};

void InitZobrist();

std::uint64_t ComputeKey(const Position& pos);
std::uint64_t ComputePawnKey(const Position& pos);
std::uint64_t ComputeMaterialKey(const Position& pos);
ScorePair ComputePsqScore(const Position& pos);
int ComputePhase(const Position& pos);

// Whether the record agrees with itself: each side's "all" set is the union of its disjoint
// kind sets, the sides are disjoint, each has one king, and the keys and phase equal their
// recomputation. (The piece-square score is left out: its opening half may lag by the
// borrows of its subtractions.) The debug builds check it after every move.
bool IsConsistent(const Position& pos);

// Phase weight of each kind: bishop 1, rook 2, queen 6, others 0.
constexpr std::array<int, 8> PHASE_WEIGHT = {0, 0, 0, 1, 2, 6, 0, 0};
