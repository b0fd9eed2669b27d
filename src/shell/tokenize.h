// Splitting an input line into blank-separated words.
#pragma once

#include <array>
#include <string_view>

// The most words a command line may have; a longer line is refused whole.
constexpr int MAX_TOKENS = 4095;

struct TokenList {
  std::array<std::string_view, MAX_TOKENS> words;
  int count;
};

// Splits `text` at blanks, tabs, carriage returns and line feeds, skipping empty fields.
// Returns false (with the list holding the first MAX_TOKENS words) when there are more.
[[nodiscard]] bool Tokenize(std::string_view text, TokenList& tokens);

// The text from the start of word `first` to the end of word `last` (inclusive), with the
// original spacing.
std::string_view TokenSpan(const TokenList& tokens, int first, int last);
