// Parsing "go" into a search request and running it.
#include "shell/go_command.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/numbers.h"
#include "shell/game.h"
#include "shell/options.h"
#include "shell/search_control.h"
#include "shell/think.h"
#include "shell/time_budget.h"

namespace {

constexpr int MAX_GO_DEPTH = 100;
// No time control has more moves to the next control than this.
constexpr int MAX_MOVES_TO_GO = 1000;

struct GoRequest {
  double time[2] = {0, 0};       // wtime, btime, seconds
  double increment[2] = {0, 0};  // winc, binc, seconds
  int movesToGo = 0;
  double moveTime = 0;
  int depth = 0;
  int mate = 0;
  bool infinite = false;
  bool ponder = false;
  bool nodes = false;
  std::uint64_t nodeCount = 0;
  bool searchMoves = false;
  RootMoveSet moves{};
};

constexpr const char* KEYWORDS[] = {"infinite", "ponder",    "nodes",    "wtime", "btime",       "winc",
                                    "binc",     "movestogo", "movetime", "depth", "searchmoves", "mate"};

bool IsKeyword(std::string_view word) {
  for (const char* keyword : KEYWORDS)
    if (word == keyword) return true;
  return false;
}

GoRequest Parse(const TokenList& tokens, const Position& root) {
  GoRequest go;
  for (int i = 1; i < tokens.count; ++i) {
    const std::string_view word = tokens.words[i];
    const bool hasValue = i + 1 < tokens.count && IsInteger(tokens.words[i + 1]);
    const std::string_view value = hasValue ? tokens.words[i + 1] : std::string_view();
    // Every value is brought into its range here, so no later arithmetic can overflow.
    // Clocks below zero (a small overstep seen by a match runner) count as zero.
    const auto seconds = [&] { return std::max(ParseIntSaturating(value), 0) / 1000.0; };
    const auto bounded = [&](int low, int high) { return std::clamp(ParseIntSaturating(value), low, high); };
    if (word == "infinite")
      go.infinite = true;
    else if (word == "ponder")
      go.ponder = true;
    else if (word == "searchmoves") {
      go.searchMoves = true;
      for (; i + 1 < tokens.count && !IsKeyword(tokens.words[i + 1]); ++i)
        if (const Move move = LegalMoveFromText(root, tokens.words[i + 1]); move && !Contains(go.moves, move))
          go.moves.moves[go.moves.count++] = move;
    } else if (!hasValue || !IsKeyword(word)) {
      continue;  // a keyword without its number, or no keyword
    } else {
      if (word == "nodes") {
        go.nodes = true;
        go.nodeCount = ParseCountSaturating(value);
      } else if (word == "wtime")
        go.time[WHITE] = seconds();
      else if (word == "btime")
        go.time[BLACK] = seconds();
      else if (word == "winc")
        go.increment[WHITE] = seconds();
      else if (word == "binc")
        go.increment[BLACK] = seconds();
      else if (word == "movestogo")
        go.movesToGo = bounded(0, MAX_MOVES_TO_GO);
      else if (word == "movetime")
        go.moveTime = seconds();
      else if (word == "depth")
        go.depth = bounded(-MAX_GO_DEPTH, MAX_GO_DEPTH);
      else if (word == "mate")
        go.mate = bounded(0, MAX_GO_DEPTH);
      ++i;
    }
  }
  return go;
}

SearchRequest MakeRequest(const GoRequest& go, int side) {
  SearchRequest request{};
  request.budget = UNLIMITED_SECONDS;
  request.hardLimit = UNLIMITED_SECONDS;
  request.depthCap = MAX_GO_DEPTH;
  request.waitForStop = go.infinite || go.ponder;
  // "Move Overhead" is kept back from every move's time, for the delays between the engine's
  // answer and the GUI's clock.
  const double overhead = moveOverheadMs / 1000.0;
  const double clock = go.time[side];
  const bool clockGiven = clock > 0 || go.increment[side] > 0;
  const MoveTimes onClock = ClockMoveTimes(
      go.depth < 0 && go.movesToGo == 0 ? std::max(clock / 5, 0.005)
                                        : ClockBudget(clock, go.increment[side], go.movesToGo, operatorOverheadSeconds),
      clock, overhead);
  const double moveTime = FixedMoveTime(go.moveTime, overhead);
  if (go.infinite) {
    return request;
  } else if (go.mate > 0) {
    request.depthCap = std::min(2 * go.mate + 1, MAX_GO_DEPTH);
    request.mateLimit = go.mate;
  } else if (go.depth > 0) {
    request.depthCap = std::min(go.depth, MAX_GO_DEPTH);
  } else if (go.moveTime > 0) {
    LogMessage("Time Left: %8.1f\n", go.moveTime);
    request.depthCap = 99;
    request.budget = moveTime;
    request.hardLimit = moveTime;
    return request;
  } else if (go.nodes) {
    // the node limit ends it
  } else {
    request.depthCap = 99;
    request.budget = onClock.budget;
    request.hardLimit = onClock.hardLimit;
    return request;
  }
  // Depth, mate or node searches also respect a clock or a move time given with them.
  if (go.moveTime > 0)
    request.hardLimit = moveTime;
  else if (clockGiven)
    request.hardLimit = onClock.hardLimit;
  return request;
}

}  // namespace

void SearchCommand(const TokenList& tokens) {
  Position& root = GameStack[gamePly];
  const GoRequest go = Parse(tokens, root);
  nodeLimit = go.nodes ? go.nodeCount : ~std::uint64_t{0};
  ponderingFlag = go.ponder ? 1 : 0;
  SearchRequest request = MakeRequest(go, SideToMove(root));
  // Unknown searchmoves tokens are dropped; with none left every move is searched.
  request.allowed = go.searchMoves && go.moves.count > 0 ? go.moves : AllLegalMoves(root);
  request.threads = threadCount;
  // A chosen strength plays a move with its own plan on one thread; analysis ("go infinite")
  // shows what the full engine sees.
  if (limitStrength && !go.infinite) {
    request.elo = uciElo;
    request.eloTuning.nodes = static_cast<std::uint64_t>(strengthNodes);
    request.eloTuning.temperature = strengthSpread;
    request.eloTuning.maxLoss = strengthLoss;
    request.eloTuning.lines = strengthLines;
    request.threads = 1;
  }
  searching = 1;
  openEndedSearch = request.waitForStop ? 1 : 0;
  Think(root, request);
  searching = 0;
  openEndedSearch = 0;
  ponderingFlag = 0;
}
