// "setoption": the generic option tables first, then the options handled by name.
#include "shell/set_option.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "eval/eval.h"
#include "platform/log.h"
#include "search/search.h"
#include "shell/numbers.h"
#include "shell/opening_book.h"
#include "shell/options.h"
#include "shell/rebuild_tables.h"

namespace {

constexpr int MAX_HASH_MEGABYTES = 4096;
// Unannounced integer parameters are stored as given within this range; beyond it they
// saturate, so that no margin sum in the search can overflow.
constexpr int TUNING_LIMIT = 1000000;

struct OptionText {
  std::string name;     // lower case
  std::string value;    // as given, words joined by single blanks
  std::string lowered;  // the value in lower case, for true/false and names
};

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void Append(std::string& text, std::string_view word) {
  if (!text.empty()) text += ' ';
  text += word;
}

// Words after "name" up to "value" form the name; every word after "value" belongs to the
// value, so a path may hold blanks or even the word "name".
OptionText Parse(const TokenList& tokens) {
  OptionText option;
  int state = 0;
  for (int i = 1; i < tokens.count; ++i) {
    const std::string_view word = tokens.words[i];
    if (state == 0) {
      if (word == "name") state = 1;
    } else if (state == 1) {
      if (word == "value")
        state = 2;
      else
        Append(option.name, word);
    } else {
      Append(option.value, word);
    }
  }
  option.name = Lowered(option.name);
  option.lowered = Lowered(option.value);
  return option;
}

bool StartsWithNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// The value's leading integer; false (with a reply) when it has none.
bool ReadInteger(const OptionText& option, int& out) {
  if (!StartsWithNumber(option.value)) {
    std::printf("info string %s needs a number, not \"%s\"\n", option.name.c_str(), option.value.c_str());
    return false;
  }
  out = ParseIntSaturating(option.value);
  return true;
}

// The leading numbers of the value's words, at most `capacity` of them.
int ReadNumberList(const OptionText& option, int* numbers, int capacity) {
  TokenList words;
  if (!Tokenize(option.value, words)) return 0;
  int count = 0;
  while (count < capacity && count < words.count && StartsWithNumber(words.words[count])) {
    numbers[count] = std::clamp(ParseIntSaturating(words.words[count]), -TUNING_LIMIT, TUNING_LIMIT);
    ++count;
  }
  return count;
}

int TrueOrFalse(const OptionText& option) { return option.lowered == "true" ? 1 : 0; }

const char* TrueFalseText(int value) { return value ? "true" : "false"; }

void SetHash(const OptionText& option) {
  int megabytes = 0;
  if (!ReadInteger(option, megabytes)) return;
  hashMegabytes = AllocateHashTable(megabytes);
  if (hashMegabytes == 0) {
    std::printf("info string Hash tables turned OFF\n");
    LogMessage("Hash tables turned off\n");
  } else {
    std::printf("info string Hash table size is now %d meg\n", hashMegabytes);
  }
}

void SetBookFile(const OptionText& option) {
  if (option.value.size() >= bookFileName.size()) {
    std::printf("info string book file name longer than %zu characters, ignored\n", bookFileName.size() - 1);
    return;
  }
  std::copy(option.value.begin(), option.value.end(), bookFileName.begin());
  bookFileName[option.value.size()] = '\0';
  std::printf("info string book file is %s\n", bookFileName.data());
  OpenBook();
}

void SetFutilityMargins(const OptionText& option) {
  std::array<int, 10> numbers{};
  const int count = ReadNumberList(option, numbers.data(), 10);
  // The option's table starts at the first depth that has a margin.
  for (int i = 0; i < count; ++i) futilityMargin[2 + i] = numbers[i];
  LogMessage("futility margins set to ");
  for (int i = 2; i < 14; ++i) LogMessage("%d ", futilityMargin[i]);
  LogMessage("\n");
}

void SetRazor(const OptionText& option) {
  std::array<int, 10> numbers{};
  const int count = ReadNumberList(option, numbers.data(), 10);
  if (count == 0) return;
  for (int i = 0; i < 10; ++i) razorMargins[i] = numbers[std::min(i, count - 1)];
}

void SetFpConst(const OptionText& option) {
  std::array<int, 10> numbers{};
  const int count = ReadNumberList(option, numbers.data(), 10);
  for (int i = 0; i < count; ++i) fpConstMargins[i] = numbers[i];
}

// Options stored as a plain integer (saturated at TUNING_LIMIT), by name.
struct IntegerOption {
  const char* name;
  int* target;
};

const std::array<IntegerOption, 8> INTEGER_OPTIONS = {{
    {"move number futility constant", &moveNumberFutilityConstant},
    {"hard moves one", &hardMovesOne},
    {"hard moves two", &hardMovesTwo},
    {"selective increment", &selectiveIncrement},
    {"selective threat multiplier", &selectiveThreatMultiplier},
    {"selectivity base margin", &selectivityBaseMargin},
    {"hardc", &hardC},
    {"history max count", &historyMaxCount},
}};

// Options stored as the integer / 100.
struct CentiOption {
  const char* name;
  double* target;
};

const std::array<CentiOption, 7> CENTI_OPTIONS = {{
    {"lmr pv start centivalue", &lmrPvStart},
    {"lmr pv centiconstant low stage", &lmrPvLow},
    {"lmr pv centiconstant high stage", &lmrPvHigh},
    {"lmr nonpv start centivalue", &lmrNonPvStart},
    {"lmr nonpv centiconstant low stage", &lmrNonPvLow},
    {"lmr nonpv centiconstant high stage", &lmrNonPvHigh},
    {"hard prune score threshold", &hardPruneScoreThreshold},
}};

bool SetGenericOption(const OptionText& option) {
  for (const SpinOption& spin : SPIN_OPTIONS) {
    if (Lowered(spin.name) != option.name) continue;
    int value = 0;
    if (ReadInteger(option, value)) {
      *spin.target = std::clamp(value, spin.min, spin.max);
      RebuildTables();
    }
    return true;
  }
  for (const CheckOption& check : CHECK_OPTIONS) {
    if (Lowered(check.name) != option.name) continue;
    if (option.lowered == "true" || option.lowered == "false")
      *check.target = TrueOrFalse(option);
    else
      std::printf("info string %s not recognized as checkbox argument\n", option.lowered.c_str());
    RebuildTables();
    return true;
  }
  return false;
}

bool SetIntegerOption(const OptionText& option) {
  for (const IntegerOption& entry : INTEGER_OPTIONS) {
    if (option.name != entry.name) continue;
    int value = 0;
    if (ReadInteger(option, value)) *entry.target = std::clamp(value, -TUNING_LIMIT, TUNING_LIMIT);
    return true;
  }
  for (const CentiOption& entry : CENTI_OPTIONS) {
    if (option.name != entry.name) continue;
    int value = 0;
    if (ReadInteger(option, value)) *entry.target = std::clamp(value, -TUNING_LIMIT, TUNING_LIMIT) * 0.01;
    return true;
  }
  return false;
}

bool SetNamedOption(const OptionText& option) {
  const std::string& name = option.name;
  int value = 0;
  if (name == "hash") {
    SetHash(option);
  } else if (name == "multipv") {
    if (ReadInteger(option, value)) multiPv = std::clamp(value, 1, 99);
  } else if (name == "ownbook") {
    ownBook = TrueOrFalse(option);
    OpenBook();
  } else if (name == "book file") {
    SetBookFile(option);
  } else if (name == "best line") {
    bestLine = TrueOrFalse(option);
    LogMessage("Best Line set %s\n", bestLine ? "ON" : "OFF");
  } else if (name == "clear hash") {
    ClearSearchMemory();
  } else if (name == "move overhead") {
    if (ReadInteger(option, value)) moveOverheadMs = std::clamp(value, 0, MAX_MOVE_OVERHEAD_MS);
  } else if (name == "ponder") {
    ponderOption = TrueOrFalse(option);
    LogMessage("Ponder set to %d\n", ponderOption);
  } else if (name == "lmr") {
    lmrEnabled = TrueOrFalse(option);
    std::printf("info string LMR set to %s\n", TrueFalseText(lmrEnabled));
  } else if (name == "mcexclusive") {
    mcExclusive = TrueOrFalse(option);
    std::printf("info string mcExclusive set to %s\n", TrueFalseText(mcExclusive));
  } else if (name == "add half ply") {
    addHalfPly = TrueOrFalse(option);
  } else if (name == "ks quad formula millik" || name == "ks quad formula multiplier") {
    if (!ReadInteger(option, value)) return true;
    (name == "ks quad formula millik" ? ksQuadMilliK : ksQuadMultiplier) = value;
    RebuildTables();
  } else if (name == "static mix percentage") {
    if (!ReadInteger(option, value)) return true;
    staticMixPercentage = std::clamp(value, -TUNING_LIMIT, TUNING_LIMIT);
    staticMixFraction = staticMixPercentage / 100.0;
  } else if (name == "lmr half ply range") {
    if (ReadInteger(option, value)) lmrHalfPlyRange = std::clamp(value, -TUNING_LIMIT, TUNING_LIMIT);
  } else if (name == "razor") {
    SetRazor(option);
  } else if (name == "fpconst") {
    SetFpConst(option);
  } else if (name == "futility margins") {
    SetFutilityMargins(option);
  } else {
    return SetIntegerOption(option);
  }
  return true;
}

}  // namespace

int AllocateHashTable(int megabytes) {
  for (int size = std::clamp(megabytes, 0, MAX_HASH_MEGABYTES); size > 0; size /= 2) {
    if (ResizeTransTable(size)) return size;
    std::fprintf(stderr, "Hash table too big\n");
  }
  (void)ResizeTransTable(0);
  return 0;
}

void SetOptionCommand(const TokenList& tokens) {
  const OptionText option = Parse(tokens);
  if (option.name.empty()) {
    std::printf("info string setoption needs a name\n");
    return;
  }
  if (!SetGenericOption(option) && !SetNamedOption(option)) {
    std::printf("info string %s not recognized\n", option.name.c_str());
    LogMessage("option %s (value %s) not understood.\n", option.name.c_str(), option.lowered.c_str());
  }
}
