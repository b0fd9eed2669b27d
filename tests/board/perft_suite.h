// Reading perft EPD files: a FEN followed by ";D<depth> <leaves>" fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PerftCase {
  std::string fen;
  std::vector<std::pair<int, std::uint64_t>> counts;  // (depth, leaves), ascending depth
};

std::vector<PerftCase> LoadPerftSuite(const std::string& path);

// The deepest listed (depth, leaves) whose leaf count is at most `maxLeaves`.
std::pair<int, std::uint64_t> DeepestWithin(const PerftCase& c, std::uint64_t maxLeaves);

// Expects every position of a tests/data file to give its listed count at the deepest
// depth of at most `maxLeaves` leaves (positions of Chess960 games with `chess960`).
void ExpectPerftCounts(const std::string& file, std::uint64_t maxLeaves, bool chess960 = false);
