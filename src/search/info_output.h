// The search's progress lines on standard output: score texts and principal variations.
#pragma once

#include <array>
#include <cstdint>

#include "search/node_support.h"

// Seconds since `start` (a Clock reading), at least MIN_ELAPSED_SECONDS, so that rates stay
// finite.
constexpr double MIN_ELAPSED_SECONDS = 0.01;
double SecondsSince(double start);

// "cp N" or "mate N" for a score.
using ScoreTextBuffer = std::array<char, 32>;
void ScoreText(int score, ScoreTextBuffer& text);

// The moves of a line in coordinate notation, separated by blanks.
void PrintPvMoves(const PvLine& pv);

// One line with a principal variation: "info depth D seldepth S [multipv K] score S [wdl W D L]
// nodes N nps X hashfull H tbhits T time MS pv ...", "multipv K" for MultiPV line `multiPvLine`
// (1 up), "wdl" under UCI_ShowWDL (the model's chances for the root's material, exact at a root
// in the tables). At a root in the tables the score shows the tables' result (ShownRootScore). A line of MultiPV 1 or
// without a number is the one a GUI shows as the engine's choice: its first move is remembered. `seconds` is the time
// since the search started (at least MIN_ELAPSED_SECONDS for the rate).
void PrintPvInfo(const Position& root, int depth, double seconds, std::uint64_t nodes, int score, const PvLine& pv,
                 int multiPvLine = 0);

// First move of the last line PrintPvInfo remembered; the think driver clears it at the start
// of a search, so that its answer can repeat the line of the move it plays when they differ.
extern Move lastPvHead;
