// Number parsing and word splitting of command lines.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "shell/numbers.h"
#include "shell/tokenize.h"

namespace {

// Leading blanks are skipped, one sign is allowed, and digits are read up to the first non-digit;
// text without digits gives 0, and values beyond int clamp to INT_MAX or INT_MIN rather than
// wrapping.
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
  // IsInteger needs the whole text to be a number, so a trailing letter or a sign alone fails.
  EXPECT_TRUE(IsInteger("-12"));
  EXPECT_FALSE(IsInteger("12a"));
  EXPECT_FALSE(IsInteger("-"));
}

TEST(TokenizeTest, SplitsAtBlanksAndRefusesTooManyWords) {
  TokenList tokens;
  // Spaces, tabs, carriage returns and newlines all separate words, and runs of them make no empty
  // words.
  ASSERT_TRUE(Tokenize("  position\tfen \r 8/8 w\n", tokens));
  ASSERT_EQ(tokens.count, 4);
  EXPECT_EQ(tokens.words[0], "position");
  EXPECT_EQ(tokens.words[3], "w");
  EXPECT_EQ(TokenSpan(tokens, 2, 3), "8/8 w");
  std::string many;
  for (int i = 0; i < MAX_TOKENS; ++i) many += "x ";
  // Exactly MAX_TOKENS words are accepted, and the trailing blank adds no word; one word more
  // makes Tokenize fail.
  EXPECT_TRUE(Tokenize(many, tokens));
  EXPECT_EQ(tokens.count, MAX_TOKENS);
  EXPECT_FALSE(Tokenize(many + "y", tokens));
}

}  // namespace
