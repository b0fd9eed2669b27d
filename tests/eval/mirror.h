// Colour mirroring of positions for symmetry tests.
#pragma once

#include <string>

struct Position;

// The FEN of the position flipped vertically with colours, side to move, castling rights
// and en-passant square swapped.
std::string MirrorFen(const std::string& fen);

// The first four fields of an EPD or FEN line.
std::string FenFields(const std::string& line);
