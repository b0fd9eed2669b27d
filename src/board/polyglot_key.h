// The position key of the Polyglot opening-book format.
#pragma once

#include <cstdint>

struct Position;

std::uint64_t PolyglotKey(const Position& pos);
