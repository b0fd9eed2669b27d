// HandleInput and the command table.
#include "shell/uci.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "board/position.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "search/search.h"
#include "shell/bench.h"
#include "shell/command_queue.h"
#include "shell/debug_commands.h"
#include "shell/game.h"
#include "shell/go_command.h"
#include "shell/options.h"
#include "shell/search_control.h"
#include "shell/set_option.h"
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

void GoCommand(const TokenList& t) {
  ++goCount;
  if (t.count > 1 && t.words[1] == "perft") {
    PerftCommand(t);
    return;
  }
  SearchCommand(t);
}

void BenchCommand(const TokenList& t) {
  const int depth = t.count > 1 && IsInteger(t.words[1]) ? ParseIntSaturating(t.words[1]) : DEFAULT_BENCH_DEPTH;
  const int threads = t.count > 2 && IsInteger(t.words[2]) ? ParseIntSaturating(t.words[2]) : 1;
  RunBench(std::clamp(depth, 1, 100), std::clamp(threads, 1, MAX_THREADS));
}

void PonderHitCommand(const TokenList&) { ponderingFlag = 0; }

void StopCommand(const TokenList&) {
  stopCommanded = 1;
  stopFlag = 1;
}

void QuitCommand(const TokenList&) { ExitEngine(0); }

void ShowCommand(const TokenList&) { ShowPosition(); }

void EvalCommand(const TokenList&) { ShowEvaluation(); }

// While a search runs (or holds its bestmove back), only the commands that steer it act;
// the others wait in the queue, so that "stop", "position", "go" sent in one burst run in
// that order and each "go" gets exactly one "bestmove".
enum class DuringSearch : std::uint8_t { ACT, QUEUE };

struct Command {
  std::string_view word;
  std::uint32_t hash;
  void (*run)(const TokenList&);
  DuringSearch duringSearch;
};

constexpr Command MakeCommand(std::string_view word, void (*run)(const TokenList&),
                              DuringSearch duringSearch = DuringSearch::QUEUE) {
  return {word, CommandHash(word), run, duringSearch};
}

// The hash picks the row; the word is then confirmed, so that another word with the same
// hash cannot, say, quit the engine.
constexpr std::array<Command, 12> COMMANDS = {{
    MakeCommand("uci", UciCommand, DuringSearch::ACT),
    MakeCommand("isready", IsReadyCommand, DuringSearch::ACT),
    MakeCommand("ucinewgame", NewGameCommand),
    MakeCommand("position", PositionCommand),
    MakeCommand("go", GoCommand),
    MakeCommand("setoption", SetOptionCommand),
    MakeCommand("stop", StopCommand, DuringSearch::ACT),
    MakeCommand("ponderhit", PonderHitCommand, DuringSearch::ACT),
    MakeCommand("bench", BenchCommand),
    MakeCommand("quit", QuitCommand, DuringSearch::ACT),
    MakeCommand("d", ShowCommand),
    MakeCommand("eval", EvalCommand),
}};

bool InputAvailable() { return goCount <= 1 || LineReady(stdinReader); }

CommandQueue queue;
std::array<char, MAX_LINE_LENGTH> queuedLine;

void Enqueue(std::string_view line, std::string_view word) {
  if (PushCommand(queue, line)) return;
  std::printf("info string command queue full, %.*s dropped\n", static_cast<int>(word.size()), word.data());
  std::fflush(stdout);
}

// Runs the held-back lines once no search is active; a queued "go" may queue more.
void RunQueuedCommands() {
  std::string_view line;
  while (!searching && PopCommand(queue, queuedLine, line)) ExecuteLine(line);
}

}  // namespace

bool InputWaiting() { return LineReady(stdinReader); }

void ExitEngine(int status) {
  // A search's helpers stop first and every helper is joined, so that no thread outlives what
  // it reads.
  StopHelpers();
  SetHelperCount(0);
  std::exit(status);
}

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
      if (searching && command.duringSearch == DuringSearch::QUEUE)
        Enqueue(line.substr(0, length), word);
      else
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
      if (!searching) ExitEngine(0);
      // A search in progress answers first (an open-ended one stops now); the queued
      // commands run after it, then the process ends.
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
      RunQueuedCommands();
      if (inputEnded && !searching) ExitEngine(0);
      return;
  }
}
