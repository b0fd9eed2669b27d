// Where the line reader's bytes come from: a file descriptor (input_posix.cpp) or the lines a
// web page queues for the engine (input_browser.cpp); the build compiles one of the two.
#pragma once

#include <cstddef>

// Whether bytes can be read from `fd` now.
bool InputPending(int fd);

// Reads what is there, at most `room` bytes, into `into`, waiting for some when there are none;
// the bytes read, or 0 at the end of input (or on a read error).
std::size_t ReadInput(int fd, char* into, std::size_t room);
