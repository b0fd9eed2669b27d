// What the search reads of the shell: the clock and the limits of the running search.
#include "shell/search_control.h"

#include "platform/clock.h"
#include "shell/command_line.h"

std::atomic<int> ponderingFlag;
std::atomic<int> pollingSuppressed;
std::uint64_t nodeLimit = ~std::uint64_t{0};
double hardDeadline;
double pacedNodesPerSecond;
double paceStart;

double Clock() {
  const double now = MonotonicSeconds();
  if (wholeSecondClock == 0) return now;
  return static_cast<double>(static_cast<std::uint64_t>(now));
}
