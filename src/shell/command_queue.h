// Command lines held back while a search runs, executed in arrival order after its bestmove.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/input.h"

// Capacity: 64 lines and twice the longest line in bytes, so one full-length "position"
// always fits beside a few short commands.
constexpr int COMMAND_QUEUE_LINES = 64;
constexpr std::size_t COMMAND_QUEUE_BYTES = 2 * MAX_LINE_LENGTH;

// The lines lie back to back in `bytes`, oldest first.
struct CommandQueue {
  std::array<char, COMMAND_QUEUE_BYTES> bytes;
  std::array<std::size_t, COMMAND_QUEUE_LINES> lengths;
  int count;
  std::size_t used;
};

// False, leaving the queue unchanged, when the line does not fit.
[[nodiscard]] bool PushCommand(CommandQueue& queue, std::string_view line);

// Moves the oldest line into `out` and returns its text (a view into `out`); false when
// the queue is empty.
[[nodiscard]] bool PopCommand(CommandQueue& queue, std::array<char, MAX_LINE_LENGTH>& out, std::string_view& line);
