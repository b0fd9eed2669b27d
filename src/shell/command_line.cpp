// Switch table and parser for the command line.
#include "shell/command_line.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/numbers.h"

// Stays 0 unless "-cpu N" stores a number here; Clock truncates its readings to whole seconds
// whenever this is nonzero.
int wholeSecondClock = 0;
std::array<char, 4096> logFileName = {};

namespace {

// Accepted and ignored: nothing consults them.
int pgnFlag = 0;
int quietFlag = 0;

// The kind sets how many arguments a switch takes. STRING and INT take the following argument,
// FLAG sets its int target to 1, and NONE consumes only the switch itself.
enum SwitchKind : int { SWITCH_NONE = 0, SWITCH_STRING = 1, SWITCH_INT = 2, SWITCH_REAL = 3, SWITCH_FLAG = 4 };

struct CommandLineSwitch {
  const char* name;
  void* target;
  int kind;
};

// Names are matched case-insensitively against the argument with its leading '-' removed. Each
// target's type must agree with its kind, because ParseSwitches casts the target according to the
// kind.
const CommandLineSwitch SWITCHES[] = {
    {"log", &logFileName, SWITCH_STRING},
    {"cpu", &wholeSecondClock, SWITCH_INT},
    {"pgn", &pgnFlag, SWITCH_FLAG},
    {"quiet", &quietFlag, SWITCH_NONE},
};

void PrintUsage(const char* program) {
  std::fprintf(stderr, "\nusage: %s {options} \n\n", program);
  std::fprintf(stderr, "  -log FILE      log file name\n");
  std::fprintf(stderr, "  -help          display this help message\n");
  std::fprintf(stderr, "\n");
}

// k advances past each switch and its argument, and the first bad argument returns false. Example:
// "-log x.txt -cpu 1" matches log at k=1 and cpu at k=3, then k=5 equals argc and the result is
// true.
bool ParseSwitches(int argc, const char* const* argv) {
  for (int k = 1; k < argc;) {
    if (argv[k][0] != '-') {
      std::fprintf(stderr, "Error in command line processing.  option expected at argument %d\n", k);
      return false;
    }
    const CommandLineSwitch* row = nullptr;
    for (const CommandLineSwitch& candidate : SWITCHES)
      if (strcasecmp(argv[k] + 1, candidate.name) == 0) {
        row = &candidate;
        break;
      }
    if (!row) {
      std::fprintf(stderr, "Error. option %s not found.\n", argv[k]);
      return false;
    }
    switch (row->kind) {
      case SWITCH_STRING:
      case SWITCH_INT:
        if (k + 1 == argc) {
          std::fprintf(stderr, "Error.  No argument.\n");
          return false;
        }
        if (row->kind == SWITCH_STRING) {
          auto& text = *static_cast<std::array<char, 4096>*>(row->target);
          // A longer argument is cut to 4095 characters plus the terminator.
          std::snprintf(text.data(), text.size(), "%s", argv[k + 1]);
        } else {
          *static_cast<int*>(row->target) = ParseIntSaturating(argv[k + 1]);
        }
        k += 2;
        break;
      case SWITCH_FLAG:
        *static_cast<int*>(row->target) = 1;
        ++k;
        break;
      case SWITCH_NONE: ++k; break;
      default: std::fprintf(stderr, "Error.  Do not understand command line switch."); return false;
    }
  }
  return true;
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv) {
  // Emptied first, so the log name is empty unless "-log" appears; a later "-log" overwrites an
  // earlier one.
  logFileName[0] = '\0';
  if (ParseSwitches(argc, argv)) return true;
  // With argc 0 there is no argv[0], so the usage text prints a fixed program name.
  PrintUsage(argc > 0 ? argv[0] : "sarvik");
  return false;
}
