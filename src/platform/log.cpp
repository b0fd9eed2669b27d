// Log file handle and the formatted writer.
#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// The open log, or null; written by OpenLog at start-up only.
std::FILE* logFile = nullptr;

}  // namespace

void OpenLog(std::string_view path) {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
  if (path.empty()) return;
  logFile = std::fopen(std::string(path).c_str(), "a+");
  if (logFile) std::setvbuf(logFile, nullptr, _IONBF, 0);
}

bool LogIsOpen() { return logFile != nullptr; }

void LogMessage(const char* format, ...) {
  if (!logFile) return;
  char buffer[8192];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return;
  const auto size =
      static_cast<std::size_t>(length) < sizeof buffer ? static_cast<std::size_t>(length) : sizeof buffer - 1;
  std::fwrite(buffer, 1, size, logFile);
  std::fflush(logFile);
}
