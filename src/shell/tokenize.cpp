// Word splitting for command lines.
#include "shell/tokenize.h"

bool Tokenize(std::string_view text, TokenList& tokens) {
  constexpr std::string_view BLANKS = " \t\r\n";
  tokens.count = 0;
  for (;;) {
    const auto begin = text.find_first_not_of(BLANKS);
    // Only blanks remain, or the text was empty, so the list is complete; an empty or all-blank
    // line returns true with count 0.
    if (begin == std::string_view::npos) return true;
    text.remove_prefix(begin);
    // Tested only once another word has been found, so a full list followed by trailing blanks
    // still returns true.
    if (tokens.count == MAX_TOKENS) return false;
    const auto length = text.find_first_of(BLANKS);
    tokens.words[tokens.count++] = text.substr(0, length);
    if (length == std::string_view::npos) return true;
    text.remove_prefix(length);
  }
}

std::string_view TokenSpan(const TokenList& tokens, int first, int last) {
  // The span is measured between pointers into the split text, so both words must come from the
  // same Tokenize call on a buffer that is still alive.
  const char* begin = tokens.words[first].data();
  const char* end = tokens.words[last].data() + tokens.words[last].size();
  return {begin, static_cast<std::size_t>(end - begin)};
}
