// The location of the test data, fixed at build time.
#include "engine_setup.h"

#include <algorithm>
#include <cstdlib>

std::string TestDataPath(const std::string& relative) { return std::string(SARVIK_TEST_DATA) + "/" + relative; }

int TestThreads() {
  const char* value = std::getenv("SARVIK_TEST_THREADS");
  return value ? std::max(1, std::atoi(value)) : 1;
}
