// Test helper: a ScorePair as an (open, end) pair, so failures print both values.
#pragma once

#include <utility>

#include "eval/score_pair.h"

inline std::pair<int, int> Halves(ScorePair pair) { return {OpenValue(pair), EndValue(pair)}; }
