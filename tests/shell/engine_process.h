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
