// The command queue's byte store: appended at the end, taken from the front.
#include "shell/command_queue.h"

#include <algorithm>
#include <cstring>

bool PushCommand(CommandQueue& queue, std::string_view line) {
  if (queue.count == COMMAND_QUEUE_LINES || line.size() > MAX_LINE_LENGTH ||
      line.size() > COMMAND_QUEUE_BYTES - queue.used)
    return false;
  std::memcpy(queue.bytes.data() + queue.used, line.data(), line.size());
  queue.used += line.size();
  queue.lengths[queue.count++] = line.size();
  return true;
}

bool PopCommand(CommandQueue& queue, std::array<char, MAX_LINE_LENGTH>& out, std::string_view& line) {
  if (queue.count == 0) return false;
  const std::size_t length = queue.lengths[0];
  std::memcpy(out.data(), queue.bytes.data(), length);
  // The queue holds few lines and is emptied after every search: moving the rest down is
  // cheaper than keeping a ring that wraps lines.
  std::memmove(queue.bytes.data(), queue.bytes.data() + length, queue.used - length);
  queue.used -= length;
  std::copy(queue.lengths.begin() + 1, queue.lengths.begin() + queue.count, queue.lengths.begin());
  --queue.count;
  line = std::string_view(out.data(), length);
  return true;
}
