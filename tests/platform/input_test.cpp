// The line reader: lines that arrive together are all seen by the readiness check.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/input.h"

namespace {

// One reader for the whole test program: it holds a megabyte buffer.
LineReader reader;

class InputTest : public testing::Test {
 protected:
  int fds[2] = {-1, -1};
  void SetUp() override {
    ASSERT_EQ(pipe(fds), 0);
    ResetLineReader(reader, fds[0]);
  }
  void TearDown() override {
    close(fds[0]);
    if (fds[1] >= 0) close(fds[1]);
  }
  void Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
      ASSERT_GT(n, 0);
      done += static_cast<std::size_t>(n);
    }
  }
  void CloseWriter() {
    close(fds[1]);
    fds[1] = -1;
  }
  static std::string Next() {
    std::string_view line;
    EXPECT_EQ(ReadLine(reader, line), LineStatus::LINE);
    return std::string(line);
  }
};

TEST_F(InputTest, SeveralLinesInOneWriteAreAllReady) {
  EXPECT_FALSE(LineReady(reader));
  Write("uci\nisready\r\nposition startpos\n");
  for (const char* expected : {"uci", "isready", "position startpos"}) {
    ASSERT_TRUE(LineReady(reader));
    EXPECT_EQ(Next(), expected);
  }
  EXPECT_FALSE(LineReady(reader));
}

TEST_F(InputTest, APartialLineIsNotReadyUntilItsNewline) {
  Write("go inf");
  EXPECT_FALSE(LineReady(reader));
  Write("inite\nstop\n");
  ASSERT_TRUE(LineReady(reader));
  EXPECT_EQ(Next(), "go infinite");
  EXPECT_EQ(Next(), "stop");
}

TEST_F(InputTest, EndOfInputIsReadyAndDeliversTheLastLine) {
  Write("quit");
  CloseWriter();
  ASSERT_TRUE(LineReady(reader));
  EXPECT_EQ(Next(), "quit");
  std::string_view line;
  EXPECT_TRUE(LineReady(reader));
  EXPECT_EQ(ReadLine(reader, line), LineStatus::END_OF_INPUT);
}

// A line longer than the limit is dropped whole; the lines around it survive. The writer
// runs in a child process because the pipe holds less than the long line.
TEST_F(InputTest, AnOverlongLineIsDiscardedWhole) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    Write("before\n" + std::string(MAX_LINE_LENGTH + 10, 'x') + "\n" + std::string(MAX_LINE_LENGTH, 'y') + "\nafter\n");
    _exit(0);
  }
  CloseWriter();
  EXPECT_EQ(Next(), "before");
  std::string_view line;
  EXPECT_EQ(ReadLine(reader, line), LineStatus::TOO_LONG);
  ASSERT_EQ(ReadLine(reader, line), LineStatus::LINE);
  EXPECT_EQ(line.size(), MAX_LINE_LENGTH);
  EXPECT_EQ(Next(), "after");
  EXPECT_EQ(ReadLine(reader, line), LineStatus::END_OF_INPUT);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
}

}  // namespace
