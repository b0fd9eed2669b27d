// POSIX clock and sleep.
#include "platform/clock.h"

#include <ctime>

double MonotonicSeconds() {
  timespec now{};
  // CLOCK_MONOTONIC never jumps when the wall clock is set, so differences between readings stay
  // meaningful.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SleepOneMillisecond() {
  // Zero seconds plus 1,000,000 nanoseconds is one millisecond; a signal may end it early,
  // unrepeated.
  const timespec pause{0, 1000000};
  nanosleep(&pause, nullptr);
}
