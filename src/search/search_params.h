// Settings the search reads, with their defaults, in one record; "setoption" changes them and
// the bench puts them back whole.
#pragma once

// When set, a search prints nothing on standard output (the bench's searches).
extern int quietSearch;

struct SearchParams {
  int multiPv = 1;                       // "MultiPV": the number of best lines reported
  int drawScore = -5;                    // "Drawscore", centipawns: a repetition scores it for the side that repeats
  int useExtensions = 1;                 // "use extensions", 0/1
  int lmrEnabled = 1;                    // "lmr": late-move reductions, 0/1
  int mcExclusive = 1;                   // "mcexclusive": multi-cut instead of the null move at the largest depths, 0/1
  int addHalfPly = 0;                    // "add half ply": every iteration one half-ply deeper, 0/1
  int selectivityBaseMargin = 20;        // static null move: the margin's base, centipawns
  int selectiveIncrement = 5;            // static null move: the margin's growth per half-ply, centipawns
  int moveNumberFutilityConstant = 20;   // scale of the futility term by moves searched
  int hardMovesOne = 6;                  // moves searched after which a quiet move one ply deep is pruned
  int hardMovesTwo = 9;                  // the same two plies deep
  int selectiveThreatMultiplier = 50;    // scale of the threat margins, centipawns
  int historyMaxCount = 100;             // history counters are halved once their sum exceeds it
  double hardPruneScoreThreshold = 0.0;  // a quiet move gaining less (pawns) near the leaves is pruned
  // The late-move-reduction curves (option value / 100): PV and non-PV, start, low and high stage.
  double lmrPvStart = 0.40;
  double lmrPvLow = 1.65;
  double lmrPvHigh = 3.30;
  double lmrNonPvStart = 0.40;
  double lmrNonPvLow = 3.30;
  double lmrNonPvHigh = 6.60;
  // The tablebases: the least depth (plies) at which the largest tables are probed, whether
  // the fifty-move rule turns the wins it undoes into draws (0/1), and the most pieces probed.
  int syzygyProbeDepth = 1;  // "SyzygyProbeDepth"
  int syzygy50MoveRule = 1;  // "Syzygy50MoveRule"
  int syzygyProbeLimit = 7;  // "SyzygyProbeLimit"
  int showWdl = 0;           // "UCI_ShowWDL": win/draw/loss chances in the progress lines, 0/1
};

// Written by "setoption" between searches (and by the bench, which restores it whole); read
// by the search.
extern SearchParams searchParams;
