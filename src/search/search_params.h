// Settings the search reads, with their defaults; "setoption" changes them.
#pragma once

// When set, a search prints nothing on standard output (the bench's searches).
extern int quietSearch;
// "MultiPV": the number of best lines reported.
extern int multiPv;
// Draw score in centipawns ("Drawscore"); a repetition scores it for the side that repeats.
extern int drawScore;
// "use extensions", "LMR", "mcexclusive", "add half ply": 0/1.
extern int useExtensions;
extern int lmrEnabled;
extern int mcExclusive;
extern int addHalfPly;
// Selectivity, centipawns and counts.
extern int selectivityBaseMargin;
extern int selectiveIncrement;
extern int moveNumberFutilityConstant;
extern int hardMovesOne;
extern int hardMovesTwo;
extern int selectiveThreatMultiplier;
extern double hardPruneScoreThreshold;
// Late-move-reduction curve parameters (option value / 100).
extern double lmrPvStart;
extern double lmrPvLow;
extern double lmrPvHigh;
extern double lmrNonPvStart;
extern double lmrNonPvLow;
extern double lmrNonPvHigh;
