// Saturating integer parsing on std::from_chars.
#include "platform/numbers.h"

#include <charconv>
#include <climits>
#include <limits>

namespace {

// The leading digits of `text` as a magnitude, saturated: from_chars stops at the first
// character that is not a digit and reports a value out of range instead of wrapping.
std::uint64_t LeadingDigits(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  return end == text.data() ? 0 : value;
}

}  // namespace

int ParseIntSaturating(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return 0;
  text.remove_prefix(start);
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const std::uint64_t magnitude = LeadingDigits(text);
  if (negative) return magnitude >= std::uint64_t{INT_MAX} + 1 ? INT_MIN : -static_cast<int>(magnitude);
  return magnitude >= std::uint64_t{INT_MAX} ? INT_MAX : static_cast<int>(magnitude);
}

std::uint64_t ParseCountSaturating(std::string_view text) { return LeadingDigits(text); }

bool IsInteger(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
