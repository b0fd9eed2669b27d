// The location of the test data, fixed at build time.
#include "engine_setup.h"

std::string TestDataPath(const std::string& relative) { return std::string(SARVIK_TEST_DATA) + "/" + relative; }
