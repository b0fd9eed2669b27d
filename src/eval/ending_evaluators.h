// The ending table's own evaluators: king and pawn against king, and bishop-and-knight mate.
#pragma once

struct Position;

// Centipawns from White's view. Only the ending table calls these, for positions of exactly
// their material.

// King and pawn against king, from the bitbase: a win is worth 450 + 16 per rank the pawn
// has advanced beyond its first move (rank 2 counts 1 .. rank 7 counts 6); a draw 3.
int EvaluateKpk(const Position& pos);

// King, bishop and knight against king: 400 less the distance of the weak king from the
// nearer corner of the bishop's colour and the distances of the strong king and the knight
// from the weak king.
int EvaluateKbnk(const Position& pos);
