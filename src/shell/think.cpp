// Think: preparation, iterations with aspiration windows and MultiPV, stop rules, answer.
#include "shell/think.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "eval/eval.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "search/search.h"
#include "shell/opening_book.h"
#include "shell/search_control.h"
#include "shell/strength.h"
#include "shell/time_budget.h"

int newGameFlag = 1;
int searching;
int openEndedSearch;
int inputEnded;
int stopCommanded;

namespace {

// Iterations are numbered 1..MAX_DEPTH; at most MAX_LINES lines under MultiPV.
constexpr int MAX_DEPTH = 100;
constexpr int MAX_LINES = 99;
// An easy move may end the search from this iteration on.
constexpr int EASY_MOVE_ITERATION = 7;
// Units of the log's iteration table.
constexpr double NODES_PER_KILONODE = 1000.0;
constexpr double PERCENT = 100.0;

struct PvRecord {
  int score;
  double seconds;  // since the search started
  std::uint64_t nodes;
  PvLine pv;
};

std::array<PvRecord, MAX_LINES> records;
std::array<int, MAX_DEPTH + 1> iterationScores;

bool IsMateWithin(int score, int moves) { return score > MATE_THRESHOLD && MateInMoves(score) <= moves; }

void Prepare(Position& root) {
  pollingSuppressed = 1;
  // The polls come at the same node entries in every search, so a node-limited search
  // repeats whatever came before it.
  mainThread.pollCounter = 0;
  mainThread.nextInputPoll = 0;
  BuildSearchStartTables();
  stopFlag = 0;
  stopCommanded = 0;
  ClearKillers();
  if (newGameFlag) {
    ClearHistory();
    BuildReductionTables();
  }
  root.psqScore = ComputePsqScore(root);
  root.phase = ComputePhase(root);
  if (transTable.clusterCount != 0) {
    newGameFlag = 0;
    NewSearch();
  }
}

// Waits (answering input) until the clock reading `end` or a "stop".
void WaitUntil(double end) {
  while (!stopFlag && Clock() < end) {
    HandleInput();
    SleepOneMillisecond();
  }
}

// Waits (answering input) until "stop", or "ponderhit" while pondering.
void WaitForRelease(bool infinite) {
  for (;;) {
    HandleInput();
    if (stopFlag || (!infinite && !ponderingFlag)) return;
    SleepOneMillisecond();
  }
}

}  // namespace

int Think(Position& root, const SearchRequest& request) {
  const bool newGame = newGameFlag != 0;
  Prepare(root);
  const double start = Clock();
  searchStartTime = start;
  const Deadlines deadlines = MakeDeadlines(start, request.budget);
  hardDeadline = std::min(deadlines.hard, start + request.hardLimit);
  PrintBoard(root);
  LogMessage("DEPTH      TIME         NODES      KNPS    SCORE   PRINCIPAL VARIATION\n");
  LogMessage("-----  --------  ------------  --------  -------   -------------------------------------------------\n");
  bool stopAfterIteration = false;
  PvLine mainPv{};
  int score = 0;
  int completedDepth = 0;
  lastPvHead = 0;
  SearchThread& main = mainThread;
  main.easyMove = 0;
  iterationScores.fill(0);
  main.nodes.store(0, std::memory_order_relaxed);
  main.tbHits.store(0, std::memory_order_relaxed);
  LeaveHelpersOut();

  // No legal move: the result is known.
  Move legal[MAX_MOVES];
  const int legalCount = GenerateLegal(root, legal);
  if (legalCount == 0) {
    score = root.inCheck ? -MATE_VALUE : 0;
    if (!quietSearch) std::printf("info depth 0 score %s\n", root.inCheck ? "mate 0" : "cp 0");
  }
  const bool infinite = request.waitForStop && !ponderingFlag;
  // The book answers at once, with no search and so no ponder move. Analysis ("go infinite")
  // and a "searchmoves" list ask what the search makes of the position, so they get no
  // book move.
  const bool allMoves = request.allowed.count >= legalCount;
  // The book is for the standard game.
  const Move bookMove = legalCount > 0 && !infinite && allMoves && !root.chess960 ? ProbeBook(root) : 0;
  mainPv[0] = bookMove;
  // A root in the tablebases searches only the moves that keep its result (and its lines
  // show that result).
  RootMoveSet allowed = request.allowed;
  rootTablebase = {};
  if (legalCount > 0) KeepBestTablebaseMoves(root, allowed);
  // A chosen strength searches its plan's lines within its nodes, spread over its share of the
  // move's time, and picks one of the lines of its last iteration.
  const bool limited = request.elo > 0;
  StrengthPlan plan = PlanForElo(request.elo);
  if (request.eloTuning.nodes > 0) plan.nodes = request.eloTuning.nodes;
  if (request.eloTuning.temperature > 0) plan.temperature = request.eloTuning.temperature;
  if (request.eloTuning.maxLoss > 0) plan.maxLoss = request.eloTuning.maxLoss;
  if (request.eloTuning.lines > 0) plan.lines = request.eloTuning.lines;
  const int lineCount =
      std::min(limited ? std::max(searchParams.multiPv, plan.lines) : searchParams.multiPv, MAX_LINES);
  pacedNodesPerSecond = 0;
  double paceEnd = 0;
  if (limited) {
    nodeLimit = std::min(nodeLimit, plan.nodes);
    if (request.budget < UNLIMITED_SECONDS) {
      paceStart = start;
      paceEnd = start + PACED_BUDGET_SHARE * request.budget;
      pacedNodesPerSecond = static_cast<double>(plan.nodes) / (paceEnd - start);
    }
  }
  std::array<PvRecord, MAX_LINES> completed;
  int completedLines = 0;
  for (int d = 1; legalCount > 0 && bookMove == 0 && d <= request.depthCap; ++d) {
    if (!quietSearch) std::printf("info depth %d\n", d);
    const int depth = ONE_PLY * d + (searchParams.addHalfPly ? 1 : 0);
    main.selDepth.store(0, std::memory_order_relaxed);
    RootMoveSet open = allowed;
    int lines = 0;
    for (;;) {
      PvLine pv{};
      const Window window =
          d >= ASPIRATION_ITERATION && lineCount <= 1
              ? AspirationWindow(iterationScores[d - 1], iterationScores[d - 2], iterationScores[d - 3])
              : Window{-INFINITE_SCORE, INFINITE_SCORE};
      const int lineScore = SearchWithAspiration(root, window, depth, open, pv);
      // A line cut short is not known at this depth: only the lines searched to it are kept
      // and printed (the records beyond them may hold another depth's or another search's).
      if (stopFlag) break;
      records[lines] = {lineScore, SecondsSince(start), TotalNodes(), pv};
      if (lines == 0) iterationScores[d] = lineScore;
      ++lines;
      // Full strength searches one line in the first iteration; a chosen strength may have no
      // nodes for a second one.
      if ((d == 1 && !limited) || lines >= lineCount || pv[0] == 0 || RemoveMove(open, pv[0]) == 0) break;
    }
    // The first iteration always completes: no limit is read while it runs.
    assert(lines > 0 || d > 1);
    if (lines > 1) {
      std::stable_sort(records.begin(), records.begin() + lines,
                       [](const PvRecord& a, const PvRecord& b) { return a.score > b.score; });
      if (!quietSearch)
        for (int i = 0; i < lines; ++i)
          PrintPvInfo(root, d, records[i].seconds, records[i].nodes, records[i].score, records[i].pv, i + 1);
    }
    if (stopFlag && d > 1) {
      LogMessage("search aborted\n");
      break;
    }
    mainPv = records[0].pv;
    score = records[0].score;
    completedDepth = d;
    std::copy(records.begin(), records.begin() + lines, completed.begin());
    completedLines = lines;
    if (mainPv[0] != main.easyMove) main.easyMove = 0;
    const double elapsed = SecondsSince(start);
    const std::uint64_t nodes = TotalNodes();
    LogMessage("%5d  %8.1f  %12" PRIu64 "  %8.1f  %7.2f  ", d, elapsed, nodes,
               static_cast<double>(nodes) / NODES_PER_KILONODE / elapsed,
               static_cast<double>(score) / CENTIPAWNS_PER_PAWN);
    for (int i = 0; i < PV_LENGTH && mainPv[i]; ++i) {
      char move[MOVE_TEXT_SIZE];
      MoveToText(mainPv[i], move);
      LogMessage(" %s", move);
    }
    LogMessage("\n");
    if (!quietSearch) PrintPvInfo(root, d, elapsed, nodes, score, mainPv);
    if (stopFlag) break;
    // Stop decisions between iterations.
    const double now = Clock();
    if (stopAfterIteration && !ponderingFlag) break;
    if (d >= EASY_MOVE_ITERATION && main.easyMove != 0 && now >= deadlines.easy)
      stopAfterIteration = true;
    else if (now > deadlines.normal && main.bestChanges == 1)
      stopAfterIteration = true;
    else if (now > deadlines.unstable && main.bestChanges > 1)
      stopAfterIteration = true;
    if (stopAfterIteration && !ponderingFlag) break;
    if (std::abs(score) >= MATE_THRESHOLD && (request.mateLimit == 0 || IsMateWithin(score, request.mateLimit))) break;
    pollingSuppressed = 0;
    // The helpers search the same root from here on, until the main thread ends the search.
    // They join after the first iteration, which no limit may cut short: until then nothing
    // would hold them to a node limit either.
    if (d == 1 && request.threads > 1) StartHelpers({root, allowed, request.depthCap, newGame});
  }
  // Finish: a chosen strength's pick, and the rest of its time.
  if (limited && completedLines > 0) {
    std::array<int, MAX_LINES> scores{};
    for (int i = 0; i < completedLines; ++i) scores[i] = completed[i].score;
    const int pick = ChooseLine(scores.data(), completedLines, plan, strengthRandom);
    mainPv = completed[pick].pv;
    score = completed[pick].score;
  }
  // The budget spent sets the stop flag too; the level still waits for the rest of its time.
  if (paceEnd > 0 && !inputEnded && !stopCommanded) {
    stopFlag = 0;
    WaitUntil(paceEnd);
  }
  pacedNodesPerSecond = 0;
  LogMessage("Total move time %8.1f\n", std::max(Clock() - start, 0.0));
  if (!stopFlag && !inputEnded && (infinite || ponderingFlag)) WaitForRelease(infinite);
  // No answer before every helper has stopped.
  StopHelpers();
  const EvalCaches& caches = mainEvalCaches;
  if (caches.pawnProbes > 0)
    LogMessage("\nEtable statistics: %12" PRIu64 " hits  %12" PRIu64 " probes   Rate = %8.3f percent\n",
               caches.pawnHits, caches.pawnProbes,
               static_cast<double>(caches.pawnHits) * PERCENT / static_cast<double>(caches.pawnProbes));
  char best[MOVE_TEXT_SIZE] = "0000";
  char ponder[MOVE_TEXT_SIZE] = "";
  if (mainPv[0]) MoveToText(mainPv[0], best);
  if (mainPv[0] && mainPv[1]) MoveToText(mainPv[1], ponder);
  if (!quietSearch) {
    // A GUI shows the last line it got as the engine's choice: when that line (the first one,
    // under MultiPV) starts with another move, say again the line of the move played.
    if (lastPvHead != 0 && mainPv[0] != 0 && lastPvHead != mainPv[0])
      PrintPvInfo(root, completedDepth, SecondsSince(start), TotalNodes(), score, mainPv, lineCount > 1 ? 1 : 0);
    std::printf("info nodes %" PRIu64 "\n", TotalNodes());
    if (ponder[0])
      std::printf("bestmove %s ponder %s\n", best, ponder);
    else
      std::printf("bestmove %s\n", best);
    std::fflush(stdout);
  }
  LogMessage(ponder[0] ? "bestmove %s ponder %s\n" : "bestmove %s%s\n", best, ponder);
  return score;
}
