// Option globals and their announcement.
#include "shell/options.h"

#include <cstdio>

int hashMegabytes = 32;
int ownBook = 1;
std::array<char, 4096> bookFileName = {"sarvik.bin"};
int bestLine = 1;
int operatorOverheadSeconds = 0;
int moveOverheadMs = 0;
int ponderOption = 1;
int hardC = 20;
int lmrHalfPlyRange = 21;
int staticMixPercentage = 15;
double staticMixFraction = 0.15;
std::array<int, 10> razorMargins = {125, 125, 300, 300, 300, 300, 300, 300, 300, 300};
std::array<int, 10> fpConstMargins = {8, 12, 20, 30, 50, 75, 125, 188, 313, 469};

const std::array<SpinOption, 2> SPIN_OPTIONS = {{
    {"Operator overhead seconds", &operatorOverheadSeconds, 0, 20},
    {"Drawscore", &drawScore, -50, 50},
}};

const std::array<CheckOption, 1> CHECK_OPTIONS = {{
    {"use extensions", &useExtensions},
}};

namespace {

const char* TrueFalse(int value) { return value ? "true" : "false"; }

}  // namespace

void PrintOptionList() {
  // Ponder and Hash announce their load-time defaults whatever their current values.
  std::printf("option name Ponder type check default true\n");
  std::printf("option name Hash type spin default %d min 0 max 4096\n", 32);
  std::printf("option name OwnBook type check default %s\n", TrueFalse(ownBook));
  std::printf("option name MultiPV type spin default %d min 1 max 99\n", multiPv);
  std::printf("option name Book File type string default %s\n", bookFileName.data());
  std::printf("option name Best Line type check default %s\n", TrueFalse(bestLine));
  for (const CheckOption& option : CHECK_OPTIONS)
    std::printf("option name %s type check default %s\n", option.name, TrueFalse(*option.target));
  for (const SpinOption& option : SPIN_OPTIONS)
    std::printf("option name %s type spin default %d min %d max %d\n", option.name, *option.target, option.min,
                option.max);
  std::printf("option name Clear Hash type button\n");
  std::printf("option name Move Overhead type spin default %d min 0 max %d\n", moveOverheadMs, MAX_MOVE_OVERHEAD_MS);
}
