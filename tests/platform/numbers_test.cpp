// Number parsing: atoi's reading, saturated at the type's range.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "platform/numbers.h"

namespace {

// Each case pins one rule of the reading: leading blanks and a sign are taken, reading stops at
// the first non-digit, text with no digits gives 0, and a value past the int range clamps to
// INT_MAX or INT_MIN instead of wrapping.
TEST(NumbersTest, ParsesLikeAtoiButSaturates) {
  EXPECT_EQ(ParseIntSaturating("42"), 42);
  EXPECT_EQ(ParseIntSaturating("  -17xyz"), -17);
  EXPECT_EQ(ParseIntSaturating("+5"), 5);
  EXPECT_EQ(ParseIntSaturating("abc"), 0);
  EXPECT_EQ(ParseIntSaturating(""), 0);
  EXPECT_EQ(ParseIntSaturating("2147483647"), INT_MAX);
  EXPECT_EQ(ParseIntSaturating("99999999999999999999999"), INT_MAX);
  EXPECT_EQ(ParseIntSaturating("-2147483648"), INT_MIN);
  EXPECT_EQ(ParseIntSaturating("-99999999999999999999999"), INT_MIN);
  // IsInteger takes only a whole token of an optional sign and at least one digit, so a trailing
  // letter or a bare sign fails.
  EXPECT_TRUE(IsInteger("-12"));
  EXPECT_FALSE(IsInteger("12a"));
  EXPECT_FALSE(IsInteger("-"));
  EXPECT_EQ(ParseCountSaturating("20000"), 20000U);
  EXPECT_EQ(ParseCountSaturating("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(ParseCountSaturating("99999999999999999999999"), UINT64_MAX);
  // The unsigned count reader gives 0 for a negative instead of wrapping it to a huge count.
  EXPECT_EQ(ParseCountSaturating("-1"), 0U);
  EXPECT_EQ(ParseCountSaturating("12k"), 12U);
}

}  // namespace
