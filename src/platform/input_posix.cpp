// Input from a file descriptor: poll() to look, read() to take.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/input_source.h"

bool InputPending(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

std::size_t ReadInput(int fd, char* into, std::size_t room) {
  ssize_t got;
  do got = read(fd, into, room);
  while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}
