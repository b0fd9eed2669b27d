// Builds the engine's start-up tables once per test program.
#pragma once

#include <string>

void InitEngineTables();

// Path of a file under tests/data.
std::string TestDataPath(const std::string& relative);
