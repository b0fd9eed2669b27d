// "setoption": the name and the value read from the line, then the option table's setter.
#include "shell/set_option.h"

#include <cctype>
#include <cstdio>

#include "platform/log.h"
#include "shell/options.h"

namespace {

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void Append(std::string& text, std::string_view word) {
  if (!text.empty()) text += ' ';
  text += word;
}

// Words after "name" up to "value" form the name; every word after "value" belongs to the
// value, so a path may hold blanks or even the word "name".
OptionText Parse(const TokenList& tokens) {
  OptionText option;
  int state = 0;
  for (int i = 1; i < tokens.count; ++i) {
    const std::string_view word = tokens.words[i];
    if (state == 0) {
      if (word == "name") state = 1;
    } else if (state == 1) {
      if (word == "value")
        state = 2;
      else
        Append(option.name, word);
    } else {
      Append(option.value, word);
    }
  }
  option.name = Lowered(option.name);
  option.lowered = Lowered(option.value);
  return option;
}

}  // namespace

void SetOptionCommand(const TokenList& tokens) {
  const OptionText text = Parse(tokens);
  if (text.name.empty()) {
    std::printf("info string setoption needs a name\n");
    return;
  }
  if (const EngineOption* option = FindOption(text.name)) {
    option->set(*option, text);
    return;
  }
  std::printf("info string %s not recognized\n", text.name.c_str());
  LogMessage("option %s (value %s) not understood.\n", text.name.c_str(), text.lowered.c_str());
}
