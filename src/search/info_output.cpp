// Score texts and principal-variation lines of the protocol.
#include "search/info_output.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "search/score.h"
#include "search/search_params.h"
#include "search/search_thread.h"
#include "search/tablebase.h"
#include "search/transposition_table.h"
#include "search/wdl_model.h"
#include "shell/search_control.h"

Move lastPvHead;

double SecondsSince(double start) { return std::max(Clock() - start, MIN_ELAPSED_SECONDS); }

// Scores beyond MATE_THRESHOLD either way are shown in moves to mate; snprintf cuts any text
// longer than the 32-byte buffer.
void ScoreText(int score, ScoreTextBuffer& text) {
  if (score > MATE_THRESHOLD || score < -MATE_THRESHOLD)
    std::snprintf(text.data(), text.size(), "mate %d", MateInMoves(score));
  else
    std::snprintf(text.data(), text.size(), "cp %d", score);
}

void PrintPvMoves(const PvLine& pv) {
  // Stops at the first empty entry or after PV_LENGTH moves; only moves after the first are
  // preceded by a blank.
  for (int i = 0; i < PV_LENGTH && pv[i]; ++i) {
    char text[MOVE_TEXT_SIZE];
    MoveToText(pv[i], text);
    std::printf("%s%s", i ? " " : "", text);
  }
}

void PrintPvInfo(const Position& root, int depth, double seconds, std::uint64_t nodes, int score, const PvLine& pv,
                 int multiPvLine) {
  const int shown = ShownRootScore(score);
  ScoreTextBuffer scoreText;
  ScoreText(shown, scoreText);
  // Capped at 2e9 milliseconds so the cast stays within int, whose largest value is a little above
  // 2.1e9.
  const int milliseconds = static_cast<int>(std::min(seconds * 1000.0, 2.0e9));
  // Example: 50000 nodes after 0.002 seconds count as 0.01 seconds, giving 5000000.
  const auto nps = static_cast<std::uint64_t>(static_cast<double>(nodes) / std::max(seconds, MIN_ELAPSED_SECONDS));
  // The fields in the order GUIs and peers use.
  std::printf("info depth %d seldepth %d", depth, std::max(MaxSelDepth(), 1));
  if (multiPvLine > 0) std::printf(" multipv %d", multiPvLine);
  std::printf(" score %s", scoreText.data());
  if (searchParams.showWdl) {
    // A root in the tables knows its result: a draw is certain too.
    const bool certainDraw = rootTablebase.inTables && std::abs(shown) < TB_WIN_THRESHOLD;
    // Otherwise the model's chances come from the shown score and the root's material, so they
    // agree with the printed score.
    const Wdl wdl = certainDraw ? Wdl{0, 1000, 0} : WdlOfScore(shown, WdlMaterial(root));
    std::printf(" wdl %d %d %d", wdl.win, wdl.draw, wdl.loss);
  }
  std::printf(" nodes %" PRIu64 " nps %" PRIu64 " hashfull %d tbhits %" PRIu64 " time %d pv ", nodes, nps,
              HashFullPermille(), TotalTbHits(), milliseconds);
  PrintPvMoves(pv);
  std::printf("\n");
  // Flushed after each line so a reader on a pipe sees it at once instead of when the buffer
  // fills.
  std::fflush(stdout);
  if (multiPvLine <= 1) lastPvHead = pv[0];
}
