// The opening book: one open Polyglot file, asked for a move at the start of every search.
#pragma once

#include <cstdint>

#include "board/position.h"

// Closes the open book, if any; then, when OwnBook is 1, opens the file named by "Book File"
// for binary reading. A file that cannot be opened leaves no book open, and the engine
// simply plays without one. Run at start-up and whenever OwnBook or Book File changes.
void OpenBook();
bool BookIsOpen();

// A legal move of `pos` chosen from the book's entries for it, or 0 when there is none: no
// book open, OwnBook 0, the position not in the book, every weight 0, a failed read, or an
// entry whose move is not legal (logged as a broken book).
// Best Line on: one of the top-weighted moves, each equally likely. Off: each move with
// probability weight / total.
Move ProbeBook(const Position& pos);

// The book draws from the engine's own generator, randomGenerator: after start-up nothing
// else reads it, so this re-seeds only the book's choices. Start-up seeds it from the
// calendar time; tests and repeatable runs fix it here.
void SeedBookRandom(std::uint32_t seed);
