// Text to number conversions that never overflow.
#pragma once

#include <string_view>

// Reads a base-10 integer the way the C library's atoi does (leading blanks, an optional
// sign, digits up to the first other character; no digits gives 0), but saturates at the
// int range instead of overflowing.
int ParseIntSaturating(std::string_view text);

// True when `text` is entirely an optional sign followed by digits.
bool IsInteger(std::string_view text);
