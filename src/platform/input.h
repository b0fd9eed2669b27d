// Line input from a file descriptor that can be polled without losing buffered lines.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The longest line accepted, newline excluded; a longer one is discarded whole.
constexpr std::size_t MAX_LINE_LENGTH = 1048576;

// Reads the descriptor itself, so a line that has already arrived (perhaps in the same
// write as an earlier one) is seen by LineReady; a C stdio buffer would hide it from poll().
struct LineReader {
  int fd;
  bool endOfInput;
  bool discarding;      // inside a line that outgrew the buffer
  std::size_t start;    // first unconsumed byte
  std::size_t end;      // one past the last byte read
  std::size_t scanned;  // bytes from start already known to hold no newline
  std::array<char, MAX_LINE_LENGTH + 1> buffer;
};

enum class LineStatus { LINE, TOO_LONG, END_OF_INPUT };

// The reader of standard input; reads fd 0 from the first call on.
extern LineReader stdinReader;

void ResetLineReader(LineReader& reader, int fd);

// True when ReadLine would return at once: a whole line, a discarded over-long line, or the
// end of input is pending. Never blocks.
bool LineReady(LineReader& reader);

// Blocks until a line is complete. On LINE, `line` holds it without its newline (and without
// a carriage return before it); the view is valid until the next call. A last line without a
// newline still counts as a line.
LineStatus ReadLine(LineReader& reader, std::string_view& line);
