// Static exchange on one square: the material outcome of a capture sequence, in pawn units.
#pragma once

#include "board/position.h"

// The outcome of `move` and the captures that may follow on its destination, for the side
// that makes it: the side to move when otherSide is 0, the side not to move when it is 1.
// Not a textbook exchange: attackers are gathered once and the loop settles early, and
// pruning margins are tuned to exactly these values.
int StaticExchange(const Position& pos, Move move, int otherSide);

// StaticExchange(pos, move, 0) < 0, answered without the exchange loop when the victim is
// worth at least the capturer: the loop never leaves the mover below victim minus capturer.
bool LosesExchange(const Position& pos, Move move);

// What the side to move's piece on `square` stands to lose when the opponent starts an
// exchange there: 0 when safe, down to -19 (a queen lost outright).
int SquareThreat(const Position& pos, int square);
