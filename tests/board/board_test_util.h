// Small helpers for board tests: set up a FEN and play move texts.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "board/position.h"

// A game line: record 0 from a FEN, one more record per move played.
struct TestLine {
  std::vector<Position> records;
  explicit TestLine(std::string_view fen, bool chess960 = false) : records(1) {
    records.reserve(1024);  // records point at their parents: never reallocate
    EXPECT_EQ(SetupFromFen(records[0], fen, chess960), FenStatus::OK) << fen;
  }
  const Position& Last() const { return records.back(); }
  // Plays the moves; returns false at the first that is not legal.
  bool Play(std::initializer_list<std::string_view> moves) {
    for (const std::string_view text : moves) {
      Position next;
      if (!TextToMove(records.back(), next, text)) return false;
      records.push_back(next);
    }
    return true;
  }
};
