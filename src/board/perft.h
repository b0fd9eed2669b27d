// Perft: leaf counts of the legal move tree, for proving the generator and make-move.
#pragma once

#include <cstdint>

struct Position;

// Leaves at `depth` plies; the last ply is counted with the legality test, without making.
std::uint64_t Perft(const Position& pos, int depth);

// The same count, making every move down to the leaves and testing the mover's king after.
std::uint64_t PerftMakeAll(const Position& pos, int depth);
