// Text to number: the one parser of the engine, saturating instead of overflowing.
#pragma once

#include <cstdint>
#include <string_view>

// Reads a base-10 integer the way the C library's atoi does (leading blanks, an optional
// sign, digits up to the first other character; no digits gives 0), but saturates at the
// int range instead of overflowing.
int ParseIntSaturating(std::string_view text);

// Reads a count: digits up to the first other character (no digits, or a sign, gives 0),
// saturated at the largest 64-bit value.
std::uint64_t ParseCountSaturating(std::string_view text);

// True when `text` is entirely an optional sign followed by digits.
bool IsInteger(std::string_view text);
