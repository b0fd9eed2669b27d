// Default values of the search settings.
#include "search/search_params.h"

int quietSearch = 0;
int multiPv = 1;
int drawScore = -5;
int useExtensions = 1;
int lmrEnabled = 1;
int mcExclusive = 1;
int addHalfPly = 0;
int selectivityBaseMargin = 20;
int selectiveIncrement = 5;
int moveNumberFutilityConstant = 20;
int hardMovesOne = 6;
int hardMovesTwo = 9;
int selectiveThreatMultiplier = 50;
double hardPruneScoreThreshold = 0.0;
double lmrPvStart = 0.40;
double lmrPvLow = 1.65;
double lmrPvHigh = 3.30;
double lmrNonPvStart = 0.40;
double lmrNonPvLow = 3.30;
double lmrNonPvHigh = 6.60;
