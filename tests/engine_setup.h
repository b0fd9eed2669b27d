// What test programs share: the engine's start-up tables and the test data's location.
#pragma once

#include <string>

#include "shell/rebuild_tables.h"

// Path of a file under tests/data.
std::string TestDataPath(const std::string& relative);

// Search threads for the tests' engines and searches: SARVIK_TEST_THREADS when set (the
// thread-sanitizer job sets 2), else 1. Node counts repeat only with one thread.
int TestThreads();
