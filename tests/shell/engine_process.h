// Runs the real sarvik binary with a scripted standard input and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct EngineRun {
  std::string out;  // standard output
  std::string err;  // standard error
  int exitCode;     // -1 when it did not exit normally
};

// Starts the engine with `args`, writes `input` in one write, closes standard input and
// waits for the process to end (at most `timeoutSeconds`; then it is killed).
EngineRun RunEngine(const std::string& input, const std::vector<std::string>& args = {}, int timeoutSeconds = 60);

std::vector<std::string> Lines(const std::string& text);

// An engine process driven one line at a time, as a GUI drives it.
struct EngineSession {
  int pid;
  int input;            // our end of its standard input; -1 once closed
  int output;           // our end of its standard output
  std::string pending;  // read but not yet returned
};

EngineSession StartEngine(const std::vector<std::string>& args = {});
void Send(EngineSession& session, const std::string& line);
// The lines it printed up to and including the first that starts with `prefix`; when the
// prefix does not come within `timeoutSeconds` (or the output ends), the lines seen so far
// and `found` false.
std::vector<std::string> ReadUntil(EngineSession& session, const std::string& prefix, bool& found,
                                   int timeoutSeconds = 30);
// Closes its input and waits for it to end (killing it after `timeoutSeconds`); the exit
// status, -1 when it did not exit normally. Anything it printed meanwhile goes to `rest`.
int FinishEngine(EngineSession& session, std::string& rest, int timeoutSeconds = 30);
