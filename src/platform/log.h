// The optional log file: every diagnostic of the engine goes through LogMessage.
#pragma once

#include <string_view>

// Opens `path` for appending, unbuffered; an empty path or a file that cannot be opened
// leaves logging off. A second call replaces the first file.
void OpenLog(std::string_view path);
bool LogIsOpen();

// printf-style; writes to the log and flushes, or does nothing without a log. Texts longer
// than the 8192-byte buffer are cut there.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
