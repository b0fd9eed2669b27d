// The command queue keeps lines whole and in order, and refuses what it cannot hold.
#include "shell/command_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Pops between pushes show first-in, first-out order: an empty line is a command of its own, and a
// line pushed after a pop waits behind the lines still queued.
TEST(CommandQueueTest, LinesComeOutWholeAndInArrivalOrder) {
  auto queue = std::make_unique<CommandQueue>();
  auto out = std::make_unique<std::array<char, MAX_LINE_LENGTH>>();
  std::string_view line;
  // A pop from an empty queue returns false.
  EXPECT_FALSE(PopCommand(*queue, *out, line));
  ASSERT_TRUE(PushCommand(*queue, "stop"));
  ASSERT_TRUE(PushCommand(*queue, "position startpos moves e2e4"));
  ASSERT_TRUE(PushCommand(*queue, ""));
  ASSERT_TRUE(PopCommand(*queue, *out, line));
  EXPECT_EQ(line, "stop");
  ASSERT_TRUE(PushCommand(*queue, "go depth 3"));  // appended behind the others
  ASSERT_TRUE(PopCommand(*queue, *out, line));
  EXPECT_EQ(line, "position startpos moves e2e4");
  ASSERT_TRUE(PopCommand(*queue, *out, line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(PopCommand(*queue, *out, line));
  EXPECT_EQ(line, "go depth 3");
  EXPECT_FALSE(PopCommand(*queue, *out, line));
  // Once every line has been popped, the queue's `used` count is back to zero.
  EXPECT_EQ(queue->used, 0U);
}

// Two limits are checked: the number of lines, COMMAND_QUEUE_LINES, and a byte store that holds
// exactly two lines of MAX_LINE_LENGTH.
TEST(CommandQueueTest, ALineThatDoesNotFitIsRefusedAndTheRestKept) {
  auto queue = std::make_unique<CommandQueue>();
  auto out = std::make_unique<std::array<char, MAX_LINE_LENGTH>>();
  std::string_view line;
  for (int i = 0; i < COMMAND_QUEUE_LINES; ++i) ASSERT_TRUE(PushCommand(*queue, "isready " + std::to_string(i)));
  // One line past the count is refused, and the earlier lines still come out in order below.
  EXPECT_FALSE(PushCommand(*queue, "one too many"));
  for (int i = 0; i < COMMAND_QUEUE_LINES; ++i) {
    ASSERT_TRUE(PopCommand(*queue, *out, line));
    EXPECT_EQ(line, "isready " + std::to_string(i));
  }
  // Bytes: two full-length lines fill the store; a third byte does not fit until one leaves.
  const std::string longest(MAX_LINE_LENGTH, 'x');
  ASSERT_TRUE(PushCommand(*queue, longest));
  ASSERT_TRUE(PushCommand(*queue, longest));
  // With two longest lines held, even a one-byte line is refused.
  EXPECT_FALSE(PushCommand(*queue, "x"));
  EXPECT_FALSE(PushCommand(*queue, longest + "x"));
  ASSERT_TRUE(PopCommand(*queue, *out, line));
  EXPECT_EQ(line.size(), MAX_LINE_LENGTH);
  // Popping one long line frees room, and the short line then queues behind the long line still
  // held.
  EXPECT_TRUE(PushCommand(*queue, "go"));
  ASSERT_TRUE(PopCommand(*queue, *out, line));
  EXPECT_EQ(line, longest);
  ASSERT_TRUE(PopCommand(*queue, *out, line));
  EXPECT_EQ(line, "go");
}

}  // namespace
