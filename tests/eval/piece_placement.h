// Test helper: small positions given as piece lists, their mirror images, and their FEN.
#pragma once

#include <array>
#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/types.h"

struct PlacedPiece {
  int square;
  char letter;  // FEN letter: upper case White, lower case Black
};

struct Placement {
  std::vector<PlacedPiece> pieces;
  bool whiteToMove;
};

inline std::string PlacementFen(const Placement& placement) {
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      char letter = 0;
      for (const PlacedPiece& piece : placement.pieces)
        if (piece.square == MakeSquare(file, rank)) letter = piece.letter;
      if (!letter) {
        ++empty;
        continue;
      }
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += letter;
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (rank) fen += '/';
  }
  return fen + (placement.whiteToMove ? " w - - 0 1" : " b - - 0 1");
}

// The pieces a table's name lists ("KRNvKR": White's before the "v") on random free squares,
// pawns off the first and last ranks, and a random side to move. The placement may not be a
// legal position (kings side by side, the side not to move in check): set it up to find out.
inline Placement RandomPlacement(std::string_view material, std::mt19937& random) {
  Placement placement{{}, true};
  std::array<bool, 64> taken{};
  bool white = true;
  for (const char c : material) {
    if (c == 'v') {
      white = false;
      continue;
    }
    int square;
    do square = static_cast<int>(random() % 64);
    while (taken[square] || (c == 'P' && (square < 8 || square >= 56)));
    taken[square] = true;
    placement.pieces.push_back({square, white ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)))});
  }
  placement.whiteToMove = random() % 2 != 0;
  return placement;
}

// Ranks flipped, colours and the side to move exchanged.
inline Placement ColourMirror(Placement placement) {
  for (PlacedPiece& piece : placement.pieces) {
    piece.square ^= 56;
    const auto c = static_cast<unsigned char>(piece.letter);
    piece.letter = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
  }
  placement.whiteToMove = !placement.whiteToMove;
  return placement;
}

// Files a-h reversed.
inline Placement FileMirror(Placement placement) {
  for (PlacedPiece& piece : placement.pieces) piece.square ^= 7;
  return placement;
}
