// EPD perft file reader.
#include "perft_suite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/perft.h"
#include "board/position.h"
#include "engine_setup.h"

// Each line's text before its first semicolon is the FEN; lines without a semicolon are skipped,
// and an unreadable file gives an empty list.
std::vector<PerftCase> LoadPerftSuite(const std::string& path) {
  std::vector<PerftCase> cases;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    PerftCase c;
    c.fen = line.substr(0, semicolon);
    // The rest begins at the semicolon, so the first field read is empty and fails the parse
    // below.
    std::istringstream fields(line.substr(semicolon));
    std::string field;
    while (std::getline(fields, field, ';')) {
      std::istringstream parts(field);
      std::string depth;
      std::uint64_t leaves = 0;
      // Only fields shaped like D4 197281 are kept, giving (4, 197281).
      if (parts >> depth >> leaves && depth.size() > 1 && depth[0] == 'D')
        c.counts.emplace_back(std::stoi(depth.substr(1)), leaves);
    }
    cases.push_back(c);
  }
  return cases;
}

std::pair<int, std::uint64_t> DeepestWithin(const PerftCase& c, std::uint64_t maxLeaves) {
  // Starts from the first entry, so a case whose counts all exceed the limit still runs at that
  // depth; with limit 20000 over (3, 8902), (4, 197281) the result is depth 3.
  std::pair<int, std::uint64_t> best = c.counts.front();
  for (const auto& entry : c.counts)
    if (entry.second <= maxLeaves) best = entry;
  return best;
}

void ExpectPerftCounts(const std::string& file, std::uint64_t maxLeaves, bool chess960) {
  // Tables are built here too, so suites without a fixture set-up can call this.
  InitEngineTables();
  const auto cases = LoadPerftSuite(TestDataPath(file));
  ASSERT_FALSE(cases.empty());
  for (const PerftCase& c : cases) {
    Position pos;
    ASSERT_EQ(SetupFromFen(pos, c.fen, chess960), FenStatus::OK) << c.fen;
    const auto [depth, leaves] = DeepestWithin(c, maxLeaves);
    EXPECT_EQ(Perft(pos, depth), leaves) << c.fen << " depth " << depth;
  }
}
