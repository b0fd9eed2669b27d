// Program entry: start-up in its fixed order, then the idle loop.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <string_view>

#include "board/position.h"
#include "eval/eval.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "search/search.h"
#include "shell/bench.h"
#include "shell/opening_book.h"
#include "shell/shell.h"
#include "shell/strength.h"

int main(int argc, char** argv) {
  // Under the default name: "setoption" reopens it when OwnBook or Book File changes.
  OpenBook();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // "sarvik bench [depth]" runs the bench and ends, for engine-testing frameworks.
  const bool bench = argc > 1 && std::string_view(argv[1]) == "bench";
  const int benchDepth = bench && argc > 2 && IsInteger(argv[2]) ? ParseIntSaturating(argv[2]) : DEFAULT_BENCH_DEPTH;
  const int benchThreads = bench && argc > 3 && IsInteger(argv[3]) ? ParseIntSaturating(argv[3]) : 1;
  if (!bench && !ParseCommandLine(argc, argv)) return -1;
  OpenLog(logFileName.data());
  InitEngineTables();
  randomGenerator.seed(static_cast<unsigned>(std::time(nullptr)));
  strengthRandom.seed(std::random_device{}());
  std::fprintf(stderr, "Sarvik version %s\n", "1.3 VX");
  // Short of memory, the engine starts with a smaller table rather than not at all.
  hashMegabytes = AllocateHashTable(hashMegabytes);
  if (bench) {
    RunBench(std::clamp(benchDepth, 1, 100), std::clamp(benchThreads, 1, MAX_THREADS));
    return 0;
  }
  // The pause is for an idle engine: a burst of lines is read without one between them.
  for (;;) {
    HandleInput();
    if (!InputWaiting()) SleepOneMillisecond();
  }
}
