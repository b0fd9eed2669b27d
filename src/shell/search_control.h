// What the search needs of the shell: input polling, the clock, the limits and flags.
#pragma once

#include <cstdint>

#include "shell/clock.h"
#include "shell/uci.h"

// Set by "go ponder", cleared by "ponderhit": while set, no limit stops the search.
extern int ponderingFlag;
// Set by the think driver for the first iteration, which must complete: no input is read.
extern int pollingSuppressed;
// Set by "go nodes"; all ones means no limit.
extern std::uint64_t nodeLimit;
// Clock reading at which the search stops at once; set by the think driver per search.
extern double hardDeadline;
