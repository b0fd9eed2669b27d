// What test programs share: the engine's start-up tables and the test data's location.
#pragma once

#include <string>

#include "shell/rebuild_tables.h"

// Path of a file under tests/data.
std::string TestDataPath(const std::string& relative);
