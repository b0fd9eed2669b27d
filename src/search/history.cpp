// Killers, history counters and the gain table.
#include "search/history.h"

#include <algorithm>

#include "search/search_params.h"

// The share of cut-offs scaled to 32000; the added 0.1 keeps the quotient defined when both counts
// are 0 (giving 0) and keeps it below 32000. For example cut 3 and other 1 give 32000 * 3 / 4.1,
// about 23414.
int HistoryScore(int side, int pieceType, int to) {
  const SearchThread& thread = *searchThread;
  const double cut = static_cast<double>(thread.historyCut[side][pieceType][to]);
  const double other = static_cast<double>(thread.historyOther[side][pieceType][to]);
  return static_cast<int>(32000.0 * cut / (cut + other + 0.1));
}

// A move already first changes nothing; any other move becomes first and the old first moves down,
// so a repeated cut-off by the same move keeps the second killer.
void UpdateKillers(std::array<Move, 2>& pair, Move move) {
  if (move == pair[0]) return;
  pair[1] = pair[0];
  pair[0] = move;
}

void UpdateAfterQuietCut(int side, const QuietMove* moves, int count, int cut, int depth) {
  SearchThread& thread = *searchThread;
  // Depth 7 gives (7/2)^2 = 9; depths 0 and 1 give 0, so shallow cut-offs leave the counts alone.
  const std::uint64_t increment = static_cast<std::uint64_t>((depth / 2) * (depth / 2));
  for (int i = 0; i < count; ++i) {
    const QuietMove& m = moves[i];
    std::uint64_t& cuts = thread.historyCut[side][m.pieceType][m.to];
    std::uint64_t& others = thread.historyOther[side][m.pieceType][m.to];
    (i == cut ? cuts : others) += increment;
    // Halving both counts once their sum passes the limit keeps their ratio about the same while
    // later results weigh more; a negative limit counts as 0.
    if (cuts + others >
        static_cast<std::uint64_t>(searchParams.historyMaxCount < 0 ? 0 : searchParams.historyMaxCount)) {
      cuts >>= 1;
      others >>= 1;
    }
  }
  for (int i = 0; i < count; ++i)
    if (moves[i].measured) {
      int& stored = thread.gainTable[side][moves[i].pieceType][moves[i].from][moves[i].to];
      stored = std::max(moves[i].gain, stored - 1);
    }
}

void ClearHistory(SearchThread& thread) {
  for (auto& side : thread.historyCut)
    for (auto& kind : side) kind.fill(0);
  for (auto& side : thread.historyOther)
    for (auto& kind : side) kind.fill(0);
  // A move never measured is assumed to gain a little, so that it is not pruned as useless.
  for (auto& side : thread.gainTable)
    for (auto& kind : side)
      for (auto& from : kind) from.fill(20);
}

void ClearKillers(SearchThread& thread) {
  for (auto& pair : thread.mainKillers) pair = {0, 0};
  for (auto& pair : thread.evasionKillers) pair = {0, 0};
}
