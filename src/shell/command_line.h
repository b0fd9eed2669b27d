// Command-line switches of the sarvik binary.
#pragma once

#include <array>

// Set by "-cpu N" at start-up: nonzero makes every clock reading whole seconds.
extern int wholeSecondClock;
// Set by "-log FILE" at start-up; empty means no log.
extern std::array<char, 4096> logFileName;

// Parses argv[1..argc-1]. On an error writes the message and the usage text to standard
// error and returns false.
[[nodiscard]] bool ParseCommandLine(int argc, const char* const* argv);
