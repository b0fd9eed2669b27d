// Levels of play: plans that weaken steadily with the Elo, a choice that never goes past the
// level's limit, and the options over a pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <regex>
#include <string>

#include "engine_process.h"
#include "shell/strength.h"

namespace {

TEST(StrengthTest, LowerLevelsSearchLessAndChooseMoreLoosely) {
  StrengthPlan previous = PlanForElo(MIN_ELO);
  EXPECT_EQ(PlanForElo(MIN_ELO - 500).nodes, previous.nodes);  // clamped
  EXPECT_EQ(PlanForElo(MAX_ELO + 500).nodes, PlanForElo(MAX_ELO).nodes);
  for (int elo = MIN_ELO + 10; elo <= MAX_ELO; elo += 10) {
    const StrengthPlan plan = PlanForElo(elo);
    EXPECT_GE(plan.nodes, previous.nodes) << elo;
    EXPECT_LE(plan.temperature, previous.temperature) << elo;
    EXPECT_LE(plan.maxLoss, previous.maxLoss) << elo;
    EXPECT_LE(plan.lines, previous.lines) << elo;
    EXPECT_GE(plan.lines, 1) << elo;
    previous = plan;
  }
  EXPECT_GT(PlanForElo(MAX_ELO).nodes, 100 * PlanForElo(MIN_ELO).nodes);
  // The top is the full search: one line, the best one.
  EXPECT_EQ(PlanForElo(MAX_ELO).lines, 1);
}

// Over random lists of scores: the line chosen is never further below the best than the
// level allows, a mate is always played, every level varies its choice among close lines, and
// a higher level keeps to the best more often than the lowest.
TEST(StrengthTest, TheChoiceStaysWithinTheLevelsLimit) {
  std::mt19937 random(5);
  std::array<int, 2> bestChosen{};
  for (const int elo : {MIN_ELO, 1800}) {
    const StrengthPlan plan = PlanForElo(elo);
    for (int trial = 0; trial < 2000; ++trial) {
      std::array<int, 4> scores{};
      scores[0] = static_cast<int>(random() % 600) - 300;
      for (int i = 1; i < 4; ++i) scores[i] = scores[i - 1] - static_cast<int>(random() % 120);
      const int pick = ChooseLine(scores.data(), 4, plan, random);
      ASSERT_GE(pick, 0);
      ASSERT_LT(pick, 4);
      EXPECT_LE(scores[0] - scores[pick], plan.maxLoss);
      bestChosen[elo != MIN_ELO] += pick == 0;
    }
    const std::array<int, 3> mate = {31990, 40, 35};
    EXPECT_EQ(ChooseLine(mate.data(), 3, plan, random), 0);
    const std::array<int, 3> close = {20, 19, 18};
    std::array<int, 3> seen{};
    for (int trial = 0; trial < 300; ++trial) ++seen[ChooseLine(close.data(), 3, plan, random)];
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n > 0; })) << elo;
  }
  EXPECT_GT(bestChosen[1], bestChosen[0]);
}

std::string Reply(const std::string& out, const std::string& prefix) {
  const std::size_t at = out.find(prefix);
  return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

TEST(StrengthTest, TheOptionsOverThePipe) {
  const std::string limited = "setoption name OwnBook value false\nsetoption name UCI_LimitStrength value true\n";
  // The range announced, and a value beyond it clamped.
  EngineRun run = RunEngine("uci\nsetoption name UCI_Elo value 99999\nuci\nsetoption name UCI_Elo value 3\nuci\n");
  EXPECT_NE(run.out.find("option name UCI_LimitStrength type check default false\n"), std::string::npos);
  EXPECT_NE(run.out.find("option name UCI_Elo type spin default 1350 min 1350 max 2100\n"), std::string::npos);
  EXPECT_NE(run.out.find("option name UCI_Elo type spin default 2100 min 1350 max 2100\n"), std::string::npos);
  // On: a search within the level's nodes (its first iteration aside), several lines; off: the
  // full search.
  const std::string search = "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8\n";
  for (const int elo : {1350, 1800, 1950}) {
    run = RunEngine(limited + "setoption name UCI_Elo value " + std::to_string(elo) + "\n" + search + "go depth 30\n");
    const std::string nodes = Reply(run.out, "info nodes ");
    ASSERT_FALSE(nodes.empty()) << run.out;
    EXPECT_LE(std::stoull(nodes.substr(11)), PlanForElo(elo).nodes + 2000U) << elo;
    EXPECT_NE(run.out.find(" multipv 2 "), std::string::npos) << elo;
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\nbestmove [a-h][1-8][a-h][1-8]"))) << elo;
  }
  run = RunEngine(limited + "setoption name UCI_LimitStrength value false\n" + search + "go depth 8\n");
  EXPECT_EQ(run.out.find(" multipv "), std::string::npos);
  EXPECT_GT(std::stoull(Reply(run.out, "info nodes ").substr(11)), PlanForElo(MIN_ELO).nodes + 2000U);
  // Analysis shows what the full engine sees.
  run = RunEngine(limited + search + "go infinite\n");
  EXPECT_EQ(run.out.find(" multipv "), std::string::npos);
}

// A level spends its few nodes over a natural share of its time, also when they run out in
// the first iterations, and a "stop" still ends the wait at once.
TEST(StrengthTest, ALevelUsesItsTimeAndStillObeysStop) {
  using Clock = std::chrono::steady_clock;
  const auto millisecondsSince = [](Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  EngineSession engine = StartEngine();
  bool found = false;
  for (const std::string line : {"setoption name OwnBook value false", "setoption name UCI_LimitStrength value true",
                                 "setoption name UCI_Elo value 1350", "position startpos moves e2e4", "isready"})
    Send(engine, line);
  ReadUntil(engine, "readyok", found);
  ASSERT_TRUE(found);
  auto start = Clock::now();
  Send(engine, "go movetime 1000");
  ReadUntil(engine, "bestmove", found, 10);
  ASSERT_TRUE(found);
  EXPECT_GE(millisecondsSince(start), 500);
  start = Clock::now();
  Send(engine, "go movetime 20000");
  Send(engine, "stop");
  ReadUntil(engine, "bestmove", found, 10);
  ASSERT_TRUE(found);
  EXPECT_LT(millisecondsSince(start), 5000);
  std::string rest;
  EXPECT_EQ(FinishEngine(engine, rest), 0);
}

}  // namespace
