// Clock readings, optionally truncated to whole seconds.
#include "shell/clock.h"

#include <cstdint>

#include "platform/clock.h"
#include "shell/command_line.h"

double Clock() {
  const double now = MonotonicSeconds();
  if (wholeSecondClock == 0) return now;
  return static_cast<double>(static_cast<std::uint64_t>(now));
}
