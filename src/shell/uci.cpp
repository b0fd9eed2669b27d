// HandleInput and the command table.
#include "shell/uci.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "board/position.h"
#include "platform/input.h"
#include "platform/log.h"
#include "shell/bench.h"
#include "shell/game.h"
#include "shell/go_command.h"
#include "shell/debug_commands.h"
#include "shell/numbers.h"
#include "shell/options.h"
#include "shell/search_control.h"
#include "shell/think.h"
#include "shell/tokenize.h"

namespace {

// 1 until the first input call has set up the start position.
int firstCall = 1;
// 1 at load, +1 for every "go"; input is read blocking until the first "go".
int goCount = 1;
// The line being executed, kept whole while its words are in use.
std::array<char, MAX_LINE_LENGTH> currentLine;
TokenList tokens;

void UciCommand(const TokenList&) {
  std::printf("id name %s %s\n", "Sarvik32", "1.3 VX");
  std::printf("id author Edo Varnel, Jasper Quillo\n");
  PrintOptionList();
  std::printf("uciok\n");
  std::fflush(stdout);
}

void IsReadyCommand(const TokenList&) {
  // The game line already holds the start position or the last "position"; nothing to reset.
  std::printf("readyok\n");
  std::fflush(stdout);
}

void NewGameCommand(const TokenList&) {}

// Until commands can be queued, the ones that would change what a running search looks at
// are refused while it runs.
bool RefusedWhileSearching(const TokenList& t) {
  if (!searching) return false;
  std::printf("info string %.*s ignored while searching\n", static_cast<int>(t.words[0].size()), t.words[0].data());
  std::fflush(stdout);
  return true;
}

void GoCommand(const TokenList& t) {
  if (RefusedWhileSearching(t)) return;
  ++goCount;
  if (t.count > 1 && t.words[1] == "perft") {
    PerftCommand(t);
    return;
  }
  SearchCommand(t);
}

void PositionCommandOutsideSearch(const TokenList& t) {
  if (!RefusedWhileSearching(t)) PositionCommand(t);
}

void SetOptionCommand(const TokenList& t) {
  if (RefusedWhileSearching(t)) return;
  std::printf("info string setoption is not supported yet\n");
  std::fflush(stdout);
}

void BenchCommand(const TokenList& t) {
  if (RefusedWhileSearching(t)) return;
  const int depth = t.count > 1 && IsInteger(t.words[1]) ? ParseIntSaturating(t.words[1]) : DEFAULT_BENCH_DEPTH;
  RunBench(std::clamp(depth, 1, 100));
}

void PonderHitCommand(const TokenList&) { ponderingFlag = 0; }

void StopCommand(const TokenList&) { stopFlag = 1; }

void QuitCommand(const TokenList&) { std::exit(0); }

void ShowCommand(const TokenList&) { ShowPosition(); }

void EvalCommand(const TokenList&) { ShowEvaluation(); }

struct Command {
  std::string_view word;
  std::uint32_t hash;
  void (*run)(const TokenList&);
};

constexpr Command MakeCommand(std::string_view word, void (*run)(const TokenList&)) {
  return {word, CommandHash(word), run};
}

// The hash picks the row; the word is then confirmed, so that another word with the same
// hash cannot, say, quit the engine.
constexpr std::array<Command, 12> COMMANDS = {{
    MakeCommand("uci", UciCommand),
    MakeCommand("isready", IsReadyCommand),
    MakeCommand("ucinewgame", NewGameCommand),
    MakeCommand("position", PositionCommandOutsideSearch),
    MakeCommand("go", GoCommand),
    MakeCommand("setoption", SetOptionCommand),
    MakeCommand("stop", StopCommand),
    MakeCommand("ponderhit", PonderHitCommand),
    MakeCommand("bench", BenchCommand),
    MakeCommand("quit", QuitCommand),
    MakeCommand("d", ShowCommand),
    MakeCommand("eval", EvalCommand),
}};

bool InputAvailable() { return goCount <= 1 || LineReady(stdinReader); }

}  // namespace

void ExecuteLine(std::string_view line) {
  LogMessage("uci -> %.*s\n", static_cast<int>(line.size()), line.data());
  const std::size_t length = line.size() < currentLine.size() ? line.size() : currentLine.size();
  line.copy(currentLine.data(), length);
  if (!Tokenize(std::string_view(currentLine.data(), length), tokens)) {
    std::printf("info string line has more than %d words, ignored\n", MAX_TOKENS);
    std::fflush(stdout);
    return;
  }
  if (tokens.count == 0) return;
  const std::string_view word = tokens.words[0];
  LogMessage("cmd = %.*s\n", static_cast<int>(word.size()), word.data());
  const std::uint32_t hash = CommandHash(word);
  for (const Command& command : COMMANDS)
    if (command.hash == hash && command.word == word) {
      command.run(tokens);
      return;
    }
}

void HandleInput() {
  if (firstCall) {
    ResetGameLine();
    firstCall = 0;
  }
  if (benchRunning || !InputAvailable()) return;
  std::string_view line;
  switch (ReadLine(stdinReader, line)) {
    case LineStatus::END_OF_INPUT:
      if (!searching) std::exit(0);
      // A search in progress answers first; an open-ended one stops now.
      inputEnded = 1;
      if (openEndedSearch || ponderingFlag) {
        stopFlag = 1;
        ponderingFlag = 0;
      }
      return;
    case LineStatus::TOO_LONG:
      std::printf("info string line longer than %zu bytes, ignored\n", MAX_LINE_LENGTH);
      std::fflush(stdout);
      return;
    case LineStatus::LINE:
      ExecuteLine(line);
      return;
  }
}
