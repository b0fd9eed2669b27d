// Start-up tables for tests, built in the engine's start-up order.
#include "engine_setup.h"

#include "board/position.h"
#include "eval/eval.h"
#include "shell/rebuild_tables.h"

void InitEngineTables() {
  static bool built = false;
  if (built) return;
  InitBoardTables();
  InitZobrist();
  BuildKpkBitbase();
  RebuildTables();
  built = true;
}

std::string TestDataPath(const std::string& relative) { return std::string(SARVIK_TEST_DATA) + "/" + relative; }
