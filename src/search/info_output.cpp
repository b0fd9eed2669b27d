// Score texts and principal-variation lines of the protocol.
#include "search/info_output.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "search/score.h"
#include "search/search_thread.h"
#include "search/tablebase.h"
#include "search/transposition_table.h"
#include "shell/search_control.h"

Move lastPvHead;

double SecondsSince(double start) { return std::max(Clock() - start, MIN_ELAPSED_SECONDS); }

void ScoreText(int score, ScoreTextBuffer& text) {
  if (score > MATE_THRESHOLD || score < -MATE_THRESHOLD)
    std::snprintf(text.data(), text.size(), "mate %d", MateInMoves(score));
  else
    std::snprintf(text.data(), text.size(), "cp %d", score);
}

void PrintPvMoves(const PvLine& pv) {
  for (int i = 0; i < PV_LENGTH && pv[i]; ++i) {
    char text[MOVE_TEXT_SIZE];
    MoveToText(pv[i], text);
    std::printf("%s%s", i ? " " : "", text);
  }
}

void PrintPvInfo(int depth, double seconds, std::uint64_t nodes, int score, const PvLine& pv, int multiPvLine) {
  ScoreTextBuffer scoreText;
  ScoreText(ShownRootScore(score), scoreText);
  const int milliseconds = static_cast<int>(std::min(seconds * 1000.0, 2.0e9));
  const auto nps = static_cast<std::uint64_t>(static_cast<double>(nodes) / std::max(seconds, MIN_ELAPSED_SECONDS));
  // The fields in the order GUIs and peers use.
  std::printf("info depth %d seldepth %d", depth, std::max(MaxSelDepth(), 1));
  if (multiPvLine > 0) std::printf(" multipv %d", multiPvLine);
  std::printf(" score %s nodes %" PRIu64 " nps %" PRIu64 " hashfull %d tbhits %" PRIu64 " time %d pv ",
              scoreText.data(), nodes, nps, HashFullPermille(), TotalTbHits(), milliseconds);
  PrintPvMoves(pv);
  std::printf("\n");
  std::fflush(stdout);
  if (multiPvLine <= 1) lastPvHead = pv[0];
}
