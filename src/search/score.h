// Search scores: centipawns from the side to move's view, and the fixed values around them.
#pragma once

// A side mated at ply p scores p - MATE_VALUE; a score at or beyond +-MATE_THRESHOLD is a
// mate score; INFINITE_SCORE bounds every window.
constexpr int MATE_VALUE = 32000;
constexpr int MATE_THRESHOLD = 31800;
constexpr int INFINITE_SCORE = 32001;

// A best score above this says no mate against the side to move within 100 plies has been
// found at the node yet: only then are its quiet moves pruned or reduced.
constexpr int MATED_SCORE_LIMIT = -MATE_VALUE + 100;
static_assert(MATED_SCORE_LIMIT == -31900);

// The moves to the mate a mate score announces: positive when the side to move mates, negative
// when it is mated ("mate N" of the protocol).
constexpr int MateInMoves(int score) {
  return score > 0 ? (MATE_VALUE - score) / 2 + 1 : -((MATE_VALUE - 1 + score) / 2) - 1;
}
static_assert(MateInMoves(31995) == 3 && MateInMoves(-31994) == -3 && MateInMoves(MATE_VALUE - 1) == 1);

// Scores a table entry can hold once mate distances are counted from the storing node.
constexpr int MAX_STORED_SCORE = 32500;

// Centipawns in a pawn (the gains of quiet moves are compared with a threshold in pawns).
constexpr int CENTIPAWNS_PER_PAWN = 100;

// A static evaluation no node ever writes: marks a child whose evaluation was not measured.
constexpr int NOT_EVALUATED = -99999;
