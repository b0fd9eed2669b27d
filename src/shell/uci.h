// The UCI command loop: reading, dispatching and answering input lines (HandleInput is
// declared with what the search reads of the shell, in search_control.h).
#pragma once

#include <cstdint>
#include <string_view>

// Ends the process with `status` once the search threads are stopped and joined.
[[noreturn]] void ExitEngine(int status);

// Executes one command line (without its newline).
void ExecuteLine(std::string_view line);

// Whether a line of input is waiting to be read.
bool InputWaiting();

// djb2 hash of a command word, characters taken as signed 8-bit values.
constexpr std::uint32_t CommandHash(std::string_view word) {
  std::uint32_t h = 5381;
  for (const char c : word)
    h = h * 33 + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
  return h;
}

static_assert(CommandHash("uci") == 193507782U);
static_assert(CommandHash("isready") == 2867576470U);
static_assert(CommandHash("ucinewgame") == 157606794U);
static_assert(CommandHash("position") == 1290762938U);
static_assert(CommandHash("go") == 5863419U);
static_assert(CommandHash("setoption") == 1752732138U);
static_assert(CommandHash("stop") == 2090736459U);
static_assert(CommandHash("ponderhit") == 1564948722U);
static_assert(CommandHash("quit") == 2090665480U);
