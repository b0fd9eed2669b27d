// The option table: every option's name, type, range and setter, and the "uci" list it drives.
#include "shell/options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "eval/eval.h"
#include "platform/capacity.h"
#include "platform/log.h"
#include "platform/numbers.h"
#include "search/search.h"
#include "shell/opening_book.h"
#include "shell/rebuild_tables.h"
#include "shell/strength.h"
#include "shell/tokenize.h"

int hashMegabytes = DEFAULT_TABLE_MEGABYTES;
int ownBook = 1;
std::array<char, 4096> bookFileName = {"sarvik.bin"};
int bestLine = 1;
int operatorOverheadSeconds = 0;
int moveOverheadMs = 0;
int ponderOption = 1;
int threadCount = 1;
int chess960Option = 0;
std::array<char, 4096> syzygyPath = {"<empty>"};
int limitStrength = 0;
int uciElo = MIN_ELO;
int strengthNodes = 0;
int strengthSpread = 0;
int strengthLoss = 0;
int strengthLines = 0;
int hardC = 20;
int lmrHalfPlyRange = 21;
int staticMixPercentage = 15;
double staticMixFraction = 0.15;
std::array<int, 10> razorMargins = {125, 125, 300, 300, 300, 300, 300, 300, 300, 300};
std::array<int, 10> fpConstMargins = {8, 12, 20, 30, 50, 75, 125, 188, 313, 469};

namespace {

// Tuning parameters are stored as given within this range; beyond it they saturate, so that
// no margin sum in the search can overflow.
constexpr int TUNING_LIMIT = 1000000;
// Entries of a number-list parameter.
constexpr int LIST_LENGTH = 10;
// The futility margins the option writes start at this depth, the first that has one.
constexpr int FIRST_FUTILITY_DEPTH = 2;

const char* TrueFalseText(int value) { return value ? "true" : "false"; }

bool StartsWithNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// The value's leading integer; false (with a reply) when it has none.
bool ReadInteger(const OptionText& text, int& out) {
  if (!StartsWithNumber(text.value)) {
    std::printf("info string %s needs a number, not \"%s\"\n", text.name.c_str(), text.value.c_str());
    return false;
  }
  out = ParseIntSaturating(text.value);
  return true;
}

// The leading numbers of the value's words, at most LIST_LENGTH of them, saturated.
int ReadNumberList(const OptionText& text, std::array<int, LIST_LENGTH>& numbers) {
  TokenList words;
  if (!Tokenize(text.value, words)) return 0;
  int count = 0;
  while (count < LIST_LENGTH && count < words.count && StartsWithNumber(words.words[count])) {
    numbers[count] = std::clamp(ParseIntSaturating(words.words[count]), -TUNING_LIMIT, TUNING_LIMIT);
    ++count;
  }
  return count;
}

void Changed(const EngineOption& option) {
  if (option.changed) option.changed();
}

// Setters, by the kind of value.

// An integer clamped to the row's range.
void SetInteger(const EngineOption& option, const OptionText& text) {
  int value = 0;
  if (!ReadInteger(text, value)) return;
  *option.value = std::clamp(value, option.min, option.max);
  Changed(option);
}

// An integer within the tuning range, stored as the integer / 100.
void SetCenti(const EngineOption& option, const OptionText& text) {
  int value = 0;
  if (ReadInteger(text, value)) *option.real = std::clamp(value, -TUNING_LIMIT, TUNING_LIMIT) * 0.01;
}

// "true" in any case is on, anything else off.
void SetCheck(const EngineOption& option, const OptionText& text) {
  *option.value = text.lowered == "true" ? 1 : 0;
  Changed(option);
}

// "true" or "false" in any case; any other value is refused with a reply. The change runs
// either way.
void SetStrictCheck(const EngineOption& option, const OptionText& text) {
  if (text.lowered == "true" || text.lowered == "false")
    *option.value = text.lowered == "true" ? 1 : 0;
  else
    std::printf("info string %s not recognized as checkbox argument\n", text.lowered.c_str());
  Changed(option);
}

void PressButton(const EngineOption& option, const OptionText&) { Changed(option); }

void SetHash(const EngineOption&, const OptionText& text) {
  int megabytes = 0;
  if (!ReadInteger(text, megabytes)) return;
  hashMegabytes = AllocateHashTable(megabytes);
  if (hashMegabytes == 0) {
    std::printf("info string Hash tables turned OFF\n");
    LogMessage("Hash tables turned off\n");
  } else {
    std::printf("info string Hash table size is now %d meg\n", hashMegabytes);
  }
}

// Copies a string option's value into its buffer; false (with a reply) when it does not fit.
bool CopyText(const OptionText& text, std::array<char, 4096>& buffer) {
  if (text.value.size() >= buffer.size()) {
    std::printf("info string %s longer than %zu characters, ignored\n", text.name.c_str(), buffer.size() - 1);
    return false;
  }
  std::copy(text.value.begin(), text.value.end(), buffer.begin());
  buffer[text.value.size()] = '\0';
  return true;
}

void SetBookFile(const EngineOption&, const OptionText& text) {
  if (!CopyText(text, bookFileName)) return;
  std::printf("info string book file is %s\n", bookFileName.data());
  OpenBook();
}

// An empty value means none, as "<empty>" does.
void SetSyzygyPath(const EngineOption&, const OptionText& text) {
  if (!CopyText(text, syzygyPath)) return;
  if (text.value.empty()) CopyText({text.name, "<empty>", "<empty>"}, syzygyPath);
  LoadTablebases(syzygyPath.data());
}

// "razor": the numbers given fill the table from its start; the last one repeats to its end.
void SetRazor(const EngineOption&, const OptionText& text) {
  std::array<int, LIST_LENGTH> numbers{};
  const int count = ReadNumberList(text, numbers);
  if (count == 0) return;
  for (int i = 0; i < LIST_LENGTH; ++i) razorMargins[i] = numbers[std::min(i, count - 1)];
}

// "fpconst": the numbers given replace the table's first entries.
void SetFpConst(const EngineOption&, const OptionText& text) {
  std::array<int, LIST_LENGTH> numbers{};
  const int count = ReadNumberList(text, numbers);
  for (int i = 0; i < count; ++i) fpConstMargins[i] = numbers[i];
}

// "futility margins": the numbers given replace the margins from the first depth that has
// one, until the next search start rebuilds them.
void SetFutilityMargins(const EngineOption&, const OptionText& text) {
  std::array<int, LIST_LENGTH> numbers{};
  const int count = ReadNumberList(text, numbers);
  for (int i = 0; i < count; ++i) futilityMargin[FIRST_FUTILITY_DEPTH + i] = numbers[i];
  LogMessage("futility margins set to ");
  for (std::size_t i = FIRST_FUTILITY_DEPTH; i < futilityMargin.size(); ++i) LogMessage("%d ", futilityMargin[i]);
  LogMessage("\n");
}

// What some changes trigger.

void LogPonder() { LogMessage("Ponder set to %d\n", ponderOption); }
void LogBestLine() { LogMessage("Best Line set %s\n", bestLine ? "ON" : "OFF"); }
void ReplyLmr() { std::printf("info string LMR set to %s\n", TrueFalseText(searchParams.lmrEnabled)); }
void ReplyMcExclusive() { std::printf("info string mcExclusive set to %s\n", TrueFalseText(searchParams.mcExclusive)); }
void UpdateStaticMixFraction() { staticMixFraction = staticMixPercentage / 100.0; }
// The helper threads are started here, once, and wait between searches.
void StartThreads() { SetHelperCount(threadCount - 1); }

constexpr int INT_LOW = std::numeric_limits<int>::min();
constexpr int INT_HIGH = std::numeric_limits<int>::max();

using enum OptionType;

}  // namespace

const std::array<EngineOption, 49> ENGINE_OPTIONS = {{
    // Announced, in the order of the "uci" list. Ponder and Hash show their load-time
    // defaults whatever their current values.
    {.name = "Ponder", .type = CHECK, .set = SetCheck, .value = &ponderOption, .changed = LogPonder, .announced = 1},
    {.name = "Hash",
     .type = SPIN,
     .set = SetHash,
     .value = &hashMegabytes,
     .min = 0,
     .max = MAX_TABLE_MEGABYTES,
     .announced = DEFAULT_TABLE_MEGABYTES},
    {.name = "OwnBook", .type = CHECK, .set = SetCheck, .value = &ownBook, .changed = OpenBook},
    {.name = "MultiPV", .type = SPIN, .set = SetInteger, .value = &searchParams.multiPv, .min = 1, .max = 99},
    {.name = "Book File", .type = STRING, .set = SetBookFile, .text = bookFileName.data()},
    {.name = "Best Line", .type = CHECK, .set = SetCheck, .value = &bestLine, .changed = LogBestLine},
    {.name = "use extensions",
     .type = CHECK,
     .set = SetStrictCheck,
     .value = &searchParams.useExtensions,
     .changed = RebuildTables},
    {.name = "Operator overhead seconds",
     .type = SPIN,
     .set = SetInteger,
     .value = &operatorOverheadSeconds,
     .min = 0,
     .max = 20,
     .changed = RebuildTables},
    {.name = "Drawscore",
     .type = SPIN,
     .set = SetInteger,
     .value = &searchParams.drawScore,
     .min = -50,
     .max = 50,
     .changed = RebuildTables},
    {.name = "Clear Hash", .type = BUTTON, .set = PressButton, .changed = ClearSearchMemory},
    {.name = "Move Overhead", .type = SPIN, .set = SetInteger, .value = &moveOverheadMs, .min = 0, .max = 5000},
    {.name = "Threads",
     .type = SPIN,
     .set = SetInteger,
     .value = &threadCount,
     .min = 1,
     .max = MAX_THREADS,
     .changed = StartThreads},
    // Chess960 castling in the positions set up from now on.
    {.name = "UCI_Chess960", .type = CHECK, .set = SetCheck, .value = &chess960Option},
    {.name = "SyzygyPath", .type = STRING, .set = SetSyzygyPath, .text = syzygyPath.data()},
    {.name = "SyzygyProbeDepth",
     .type = SPIN,
     .set = SetInteger,
     .value = &searchParams.syzygyProbeDepth,
     .min = 1,
     .max = 100},
    {.name = "Syzygy50MoveRule", .type = CHECK, .set = SetCheck, .value = &searchParams.syzygy50MoveRule},
    {.name = "SyzygyProbeLimit",
     .type = SPIN,
     .set = SetInteger,
     .value = &searchParams.syzygyProbeLimit,
     .min = 0,
     .max = 7},
    {.name = "UCI_LimitStrength", .type = CHECK, .set = SetCheck, .value = &limitStrength},
    {.name = "UCI_Elo", .type = SPIN, .set = SetInteger, .value = &uciElo, .min = MIN_ELO, .max = MAX_ELO},
    {.name = "UCI_ShowWDL", .type = CHECK, .set = SetCheck, .value = &searchParams.showWdl},
    // Tuning parameters, taken but not announced.
    {.name = "move number futility constant",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &searchParams.moveNumberFutilityConstant,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "hard moves one",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &searchParams.hardMovesOne,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "hard moves two",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &searchParams.hardMovesTwo,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "selective increment",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &searchParams.selectiveIncrement,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "selective threat multiplier",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &searchParams.selectiveThreatMultiplier,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "selectivity base margin",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &searchParams.selectivityBaseMargin,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "hardc", .type = HIDDEN, .set = SetInteger, .value = &hardC, .min = -TUNING_LIMIT, .max = TUNING_LIMIT},
    {.name = "history max count",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &searchParams.historyMaxCount,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "lmr pv start centivalue", .type = HIDDEN, .set = SetCenti, .real = &searchParams.lmrPvStart},
    {.name = "lmr pv centiconstant low stage", .type = HIDDEN, .set = SetCenti, .real = &searchParams.lmrPvLow},
    {.name = "lmr pv centiconstant high stage", .type = HIDDEN, .set = SetCenti, .real = &searchParams.lmrPvHigh},
    {.name = "lmr nonpv start centivalue", .type = HIDDEN, .set = SetCenti, .real = &searchParams.lmrNonPvStart},
    {.name = "lmr nonpv centiconstant low stage", .type = HIDDEN, .set = SetCenti, .real = &searchParams.lmrNonPvLow},
    {.name = "lmr nonpv centiconstant high stage", .type = HIDDEN, .set = SetCenti, .real = &searchParams.lmrNonPvHigh},
    {.name = "hard prune score threshold",
     .type = HIDDEN,
     .set = SetCenti,
     .real = &searchParams.hardPruneScoreThreshold},
    {.name = "lmr", .type = HIDDEN, .set = SetCheck, .value = &searchParams.lmrEnabled, .changed = ReplyLmr},
    {.name = "mcexclusive",
     .type = HIDDEN,
     .set = SetCheck,
     .value = &searchParams.mcExclusive,
     .changed = ReplyMcExclusive},
    {.name = "add half ply", .type = HIDDEN, .set = SetCheck, .value = &searchParams.addHalfPly},
    // The king-safety curve is rebuilt from these at once (its builder clamps them).
    {.name = "ks quad formula millik",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &ksQuadMilliK,
     .min = INT_LOW,
     .max = INT_HIGH,
     .changed = RebuildTables},
    {.name = "ks quad formula multiplier",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &ksQuadMultiplier,
     .min = INT_LOW,
     .max = INT_HIGH,
     .changed = RebuildTables},
    {.name = "static mix percentage",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &staticMixPercentage,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT,
     .changed = UpdateStaticMixFraction},
    {.name = "lmr half ply range",
     .type = HIDDEN,
     .set = SetInteger,
     .value = &lmrHalfPlyRange,
     .min = -TUNING_LIMIT,
     .max = TUNING_LIMIT},
    {.name = "razor", .type = HIDDEN, .set = SetRazor},
    {.name = "fpconst", .type = HIDDEN, .set = SetFpConst},
    {.name = "futility margins", .type = HIDDEN, .set = SetFutilityMargins},
    // A level's node budget, spread, loss limit and lines in place of its plan's, for calibrating the
    // plans; 0: the plan's.
    {.name = "strength nodes", .type = HIDDEN, .set = SetInteger, .value = &strengthNodes, .min = 0, .max = INT_HIGH},
    {.name = "strength spread", .type = HIDDEN, .set = SetInteger, .value = &strengthSpread, .min = 0, .max = INT_HIGH},
    {.name = "strength loss", .type = HIDDEN, .set = SetInteger, .value = &strengthLoss, .min = 0, .max = INT_HIGH},
    {.name = "strength lines", .type = HIDDEN, .set = SetInteger, .value = &strengthLines, .min = 0, .max = 99},
}};

const EngineOption* FindOption(std::string_view name) {
  for (const EngineOption& option : ENGINE_OPTIONS) {
    const bool same = option.name.size() == name.size() &&
                      std::equal(name.begin(), name.end(), option.name.begin(),
                                 [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    if (same) return &option;
  }
  return nullptr;
}

void PrintOptionList() {
  for (const EngineOption& option : ENGINE_OPTIONS) {
    const int shown = option.announced != SHOW_CURRENT ? option.announced : option.value ? *option.value : 0;
    const auto name = static_cast<int>(option.name.size());
    switch (option.type) {
      case CHECK:
        std::printf("option name %.*s type check default %s\n", name, option.name.data(), TrueFalseText(shown));
        break;
      case SPIN:
        std::printf("option name %.*s type spin default %d min %d max %d\n", name, option.name.data(), shown,
                    option.min, option.max);
        break;
      case STRING:
        std::printf("option name %.*s type string default %s\n", name, option.name.data(), option.text);
        break;
      case BUTTON: std::printf("option name %.*s type button\n", name, option.name.data()); break;
      case HIDDEN: break;
    }
  }
}

int AllocateHashTable(int megabytes) {
  for (int size = std::clamp(megabytes, 0, MAX_TABLE_MEGABYTES); size > 0; size /= 2) {
    if (ResizeTransTable(size)) return size;
    std::fprintf(stderr, "Hash table too big\n");
  }
  (void)ResizeTransTable(0);
  return 0;
}
