// Saturating integer parsing.
#include "shell/numbers.h"

#include <climits>
#include <cstdint>

int ParseIntSaturating(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at INT_MAX + 1 lets "-2147483648" come back as exactly INT_MIN, while "99999999999"
    // stops at 2147483648 and becomes INT_MAX.
    if (value > std::int64_t{INT_MAX} + 1) value = std::int64_t{INT_MAX} + 1;  // saturated; keep it there
  }
  // value is at most INT_MAX + 1 here, so -value always fits an int.
  if (negative) return static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Unlike ParseIntSaturating, blanks and trailing characters are refused, and a lone sign is false.
bool IsInteger(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
