// Program entry: start-up in its fixed order, then the idle loop.
#include <cstdio>
#include <ctime>

#include "board/position.h"
#include "eval/eval.h"
#include "platform/platform.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  // The book file is opened here once the opening book exists.
  InitBoardTables();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (!ParseCommandLine(argc, argv)) return -1;
  // The search's two depth limits are clamped here once the search exists.
  OpenLog(logFileName.data());
  InitZobrist();
  BuildKpkBitbase();
  RebuildTables();
  randomGenerator.seed(static_cast<unsigned>(std::time(nullptr)));
  std::fprintf(stderr, "Sarvik version %s\n", "1.3 VX");
  // The transposition table is allocated here once the search exists.
  for (;;) {
    HandleInput();
    SleepOneMillisecond();
  }
}
