// Fuzz target: arbitrary command lines through the real UCI handler, with every search
// bounded so that each input finishes quickly.
//
// The lines are edited only where the command would otherwise be slow or end the process:
// "quit" and "bench" are dropped (the bench's 42 searches take most of a second even at
// depth 1), every search gets a node limit, perft a small depth, the hash table stays small
// and the book file name stays in the working directory. Everything else (options,
// positions, malformed lines) reaches ExecuteLine as typed.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/position.h"
#include "engine_setup.h"
#include "platform/numbers.h"
#include "shell/search_control.h"
#include "shell/shell.h"
#include "shell/think.h"
#include "shell/tokenize.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The search tests its limits every 2048 nodes, so this stops it at the first test: a few
// iterations deep, and a few tens of milliseconds under the sanitizers.
constexpr std::string_view SEARCH_NODE_LIMIT = " nodes 2000";
constexpr int MAX_PERFT_DEPTH = 2;
constexpr int MAX_HASH_MEGABYTES = 16;
constexpr int START_HASH_MEGABYTES = 1;

// Large: TokenList holds MAX_TOKENS views.
TokenList words;

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

// The option name and value of a "setoption" line, split the way the handler splits them.
void SplitOption(const TokenList& t, std::string& name, std::string& value) {
  int state = 0;
  for (int i = 1; i < t.count; ++i) {
    std::string& part = state == 1 ? name : value;
    if (state == 0) {
      if (t.words[i] == "name") state = 1;
      continue;
    }
    if (state == 1 && t.words[i] == "value") {
      state = 2;
      continue;
    }
    if (!part.empty()) part += ' ';
    part += t.words[i];
  }
  name = LowerCase(name);
}

// The line to execute in place of `line`; false to skip it.
bool BoundLine(std::string_view line, std::string& out) {
  out.assign(line);
  if (!Tokenize(line, words) || words.count == 0) return true;
  const std::string_view command = words.words[0];
  if (command == "quit" || command == "bench") return false;
  if (command == "go" && words.count > 1 && words.words[1] == "perft") {
    if (words.count > 2 && IsInteger(words.words[2]) && ParseIntSaturating(words.words[2]) > MAX_PERFT_DEPTH)
      out = "go perft " + std::to_string(MAX_PERFT_DEPTH);
  } else if (command == "go") {
    // A later "nodes" overrides an earlier one, and ends a "searchmoves" list.
    out += SEARCH_NODE_LIMIT;
  } else if (command == "setoption") {
    std::string name;
    std::string value;
    SplitOption(words, name, value);
    // The handler reads the value's leading integer, as atoi would ("4096MB" is 4096).
    if (name == "hash" && ParseIntSaturating(value) > MAX_HASH_MEGABYTES)
      out = "setoption name Hash value " + std::to_string(MAX_HASH_MEGABYTES);
    // Only files of the working directory: a path could name a device or a pipe.
    if (name == "book file" && value.find('/') != std::string::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Searches poll standard input: at its end they stop open-ended searches at once.
  const int null = open("/dev/null", O_RDONLY);
  if (null >= 0) {
    dup2(null, 0);
    close(null);
  }
  OpenBook();
  InitEngineTables();
  SeedBookRandom(1);
  hashMegabytes = AllocateHashTable(START_HASH_MEGABYTES);
  // The engine's first input call sets up the start position. Made here, as if from inside
  // a search (so the end of input does not end the process), it cannot come later from a
  // search's input poll and reset the game line under that search.
  searching = 1;
  HandleInput();
  searching = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ResetGameLine();
  std::string line;
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    if (BoundLine(input.substr(0, end), line)) ExecuteLine(line);
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  return 0;
}
