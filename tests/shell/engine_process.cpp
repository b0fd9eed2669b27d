// Child-process driver for end-to-end tests.
#include "engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "engine_setup.h"

namespace {

// Reads once whatever is ready, up to 64 KiB; a read that returns zero (end of output) or fails
// marks the stream closed, so the polling loops stop watching it.
void Drain(int fd, std::string& into, bool& open) {
  char buffer[65536];
  const ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0)
    open = false;
  else
    into.append(buffer, static_cast<std::size_t>(n));
}

// In the child the pipe ends become standard input, output and error, and all six original
// descriptors are closed; a write end of its own input left open would keep it from ever seeing
// end of input. Negative descriptors, such as StartEngine's err[0] of -1, are skipped. If execv
// fails, the child exits with 127.
pid_t Spawn(int in[2], int out[2], int err[2], const std::vector<std::string>& args) {
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(SARVIK_BINARY));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(SARVIK_BINARY, argv.data());
    _exit(127);
  }
  return child;
}

// The threads every engine of the tests searches with: the thread-sanitizer job sets
// SARVIK_TEST_THREADS to run the sessions on several threads; 1 otherwise.
std::string ThreadsLine() {
  const int threads = TestThreads();
  return threads > 1 ? "setoption name Threads value " + std::to_string(threads) + "\n" : "";
}

}  // namespace

// The Threads option line goes first, so it is set before any command of the script.
EngineRun RunEngine(const std::string& script, const std::vector<std::string>& args, int timeoutSeconds) {
  const std::string input = ThreadsLine() + script;
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {"", "", -1};
  const pid_t child = Spawn(in, out, err, args);
  // The parent closes the child's ends; if it kept out[1] or err[1], its own write ends would keep
  // the reads from ever reaching end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // With SIGPIPE ignored, writing to an engine that has already exited returns an error and ends
  // the write loop, instead of killing the test process.
  signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  while (written < input.size()) {
    const ssize_t n = write(in[1], input.data() + written, input.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // Closing standard input gives the engine end of input, which is what ends a scripted run.
  close(in[1]);
  EngineRun run{"", "", -1};
  bool outOpen = true, errOpen = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
    // poll ignores a negative descriptor, so a stream that has closed drops out while the other is
    // still read.
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    // The 100 ms timeout brings the loop back to check the deadline even while the engine prints
    // nothing.
    if (poll(fds, 2, 100) <= 0) continue;
    if (fds[0].revents) Drain(out[0], run.out, outOpen);
    if (fds[1].revents) Drain(err[0], run.err, errOpen);
  }
  // A stream still open at the deadline means the engine did not finish; killing it keeps the
  // waitpid below from blocking.
  if (outOpen || errOpen) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(out[0]);
  close(err[0]);
  // A killed engine leaves exitCode at -1.
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// Splits at '\n': a trailing newline adds no empty last line, while "a\n\nb" gives "a", "", "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

EngineSession StartEngine(const std::vector<std::string>& args) {
  int in[2], out[2];
  // The banner and diagnostics are not looked at here; a closed pipe would kill the engine.
  int err[2] = {-1, open("/dev/null", O_WRONLY)};
  if (pipe(in) != 0 || pipe(out) != 0 || err[1] < 0) return {-1, -1, -1, ""};
  const pid_t child = Spawn(in, out, err, args);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  EngineSession session{child, in[1], out[0], ""};
  // ThreadsLine ends in "\n" and Send adds its own, so the last character is dropped.
  if (const std::string line = ThreadsLine(); !line.empty()) Send(session, line.substr(0, line.size() - 1));
  return session;
}

void Send(EngineSession& session, const std::string& line) {
  const std::string text = line + "\n";
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(session.input, text.data() + written, text.size() - written);
    // A failed write ends Send silently; the caller is not told.
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

std::vector<std::string> ReadUntil(EngineSession& session, const std::string& prefix, bool& found, int timeoutSeconds) {
  std::vector<std::string> lines;
  found = false;
  bool open = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    // Only complete lines leave `pending`; a partial last line, and any lines after the match,
    // stay there for the next ReadUntil or FinishEngine.
    for (std::size_t end; (end = session.pending.find('\n')) != std::string::npos;) {
      lines.push_back(session.pending.substr(0, end));
      session.pending.erase(0, end + 1);
      if (lines.back().rfind(prefix, 0) == 0) {
        found = true;
        return lines;
      }
    }
    // Buffered lines are scanned before this check, so a match already read is returned even after
    // the deadline.
    if (!open || std::chrono::steady_clock::now() >= deadline) return lines;
    pollfd fd = {session.output, POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) Drain(session.output, session.pending, open);
  }
}

int FinishEngine(EngineSession& session, std::string& rest, int timeoutSeconds) {
  // Closing input gives the engine end of input; setting it to -1 keeps a second call from closing
  // it again.
  if (session.input >= 0) close(session.input);
  session.input = -1;
  // `rest` starts with what is already buffered, complete lines or not, and the remaining output
  // is appended to it.
  rest = session.pending;
  bool open = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (open && std::chrono::steady_clock::now() < deadline) {
    pollfd fd = {session.output, POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) Drain(session.output, rest, open);
  }
  if (open) kill(session.pid, SIGKILL);
  int status = 0;
  waitpid(session.pid, &status, 0);
  close(session.output);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
