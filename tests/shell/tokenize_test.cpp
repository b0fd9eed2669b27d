// Splitting command lines into words.
#include "shell/tokenize.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TokenizeTest, SplitsAtBlanksAndRefusesTooManyWords) {
  TokenList tokens;
  // Tabs, carriage returns and newlines split words just as spaces do, so leading, trailing and
  // repeated blanks give no empty words and only four are counted.
  ASSERT_TRUE(Tokenize("  position\tfen \r 8/8 w\n", tokens));
  ASSERT_EQ(tokens.count, 4);
  EXPECT_EQ(tokens.words[0], "position");
  EXPECT_EQ(tokens.words[3], "w");
  // The span is inclusive at both ends: words 2 and 3 here, "8/8" and "w".
  EXPECT_EQ(TokenSpan(tokens, 2, 3), "8/8 w");
  std::string many;
  for (int i = 0; i < MAX_TOKENS; ++i) many += "x ";
  EXPECT_TRUE(Tokenize(many, tokens));
  EXPECT_EQ(tokens.count, MAX_TOKENS);
  // A single word past MAX_TOKENS makes the whole line fail.
  EXPECT_FALSE(Tokenize(many + "y", tokens));
}

}  // namespace
