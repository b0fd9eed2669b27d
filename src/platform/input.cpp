// Line reader over the platform's input source, with non-blocking readiness checks.
#include "platform/input.h"

#include <cstring>

#include "platform/input_source.h"

LineReader stdinReader{0, false, false, 0, 0, 0, {}};

namespace {

// Reads whatever is available into the buffer (blocking when nothing is); sets endOfInput
// on end of file or a read error.
void Fill(LineReader& r) {
  if (r.end == r.buffer.size() && r.start > 0) {
    std::memmove(r.buffer.data(), r.buffer.data() + r.start, r.end - r.start);
    r.end -= r.start;
    r.start = 0;
  }
  if (r.end == r.buffer.size()) {
    // A full buffer without a newline: the line is too long. Drop what we have and keep
    // dropping until its newline arrives.
    r.discarding = true;
    r.start = r.end = r.scanned = 0;
  }
  const std::size_t got = ReadInput(r.fd, r.buffer.data() + r.end, r.buffer.size() - r.end);
  if (got == 0)
    r.endOfInput = true;
  else
    r.end += got;
}

// Index of the next newline after start; `found` tells whether there is one.
std::size_t FindNewline(LineReader& r, bool& found) {
  const char* from = r.buffer.data() + r.start + r.scanned;
  const void* hit = std::memchr(from, '\n', r.end - r.start - r.scanned);
  found = hit != nullptr;
  if (!found) {
    r.scanned = r.end - r.start;
    return 0;
  }
  return static_cast<std::size_t>(static_cast<const char*>(hit) - r.buffer.data());
}

bool Complete(LineReader& r) {
  bool found = false;
  FindNewline(r, found);
  return found || r.endOfInput;
}

}  // namespace

void ResetLineReader(LineReader& reader, int fd) {
  reader.fd = fd;
  reader.endOfInput = false;
  reader.discarding = false;
  reader.start = reader.end = reader.scanned = 0;
}

bool LineReady(LineReader& r) {
  while (!Complete(r)) {
    if (!InputPending(r.fd)) return false;
    Fill(r);
  }
  return true;
}

LineStatus ReadLine(LineReader& r, std::string_view& line) {
  for (;;) {
    bool found = false;
    const std::size_t newline = FindNewline(r, found);
    if (found) {
      std::size_t length = newline - r.start;
      const char* text = r.buffer.data() + r.start;
      r.start = newline + 1;
      r.scanned = 0;
      if (r.discarding) {
        r.discarding = false;
        return LineStatus::TOO_LONG;
      }
      if (length > 0 && text[length - 1] == '\r') --length;
      line = std::string_view(text, length);
      return LineStatus::LINE;
    }
    if (r.endOfInput) {
      if (r.discarding) {
        r.discarding = false;
        r.start = r.end = r.scanned = 0;
        return LineStatus::TOO_LONG;
      }
      if (r.end > r.start) {
        line = std::string_view(r.buffer.data() + r.start, r.end - r.start);
        r.start = r.end = r.scanned = 0;
        return LineStatus::LINE;
      }
      return LineStatus::END_OF_INPUT;
    }
    Fill(r);
  }
}
