// The helper threads: their records, the job they share, and their waits between searches.
#include "search/thread_pool.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/aspiration.h"
#include "search/history.h"
#include "search/score.h"
#include "search/search_params.h"

namespace {

// The last iteration a search runs.
constexpr int MAX_ITERATION = 100;

struct Helper {
  SearchThread search;
  EvalCaches caches;
  std::thread thread;
};

// Made and joined by the main thread only, between searches.
std::vector<std::unique_ptr<Helper>> helpers;
// Helpers counted in the node totals of the running search; the main thread's alone.
std::size_t participating = 0;

// The job and the counts the helpers wait on, guarded by the mutex.
std::mutex mutex;
std::condition_variable wake;  // a new job, or the end of the helpers
std::condition_variable idle;  // the last helper has finished the job
HelperJob job;
std::uint64_t jobNumber = 0;
int running = 0;
bool ending = false;

void HelperMain(Helper& helper, int number, std::uint64_t seen) {
  searchThread = &helper.search;
  evalCaches = &helper.caches;
  for (;;) {
    HelperJob mine;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return ending || jobNumber != seen; });
      if (ending) return;
      seen = jobNumber;
      mine = job;
    }
    HelperSearch(helper.search, number, mine);
    std::lock_guard lock(mutex);
    if (--running == 0) idle.notify_all();
  }
}

}  // namespace

void SetHelperCount(int count) {
  {
    std::lock_guard lock(mutex);
    ending = true;
  }
  wake.notify_all();
  for (const auto& helper : helpers) helper->thread.join();
  helpers.clear();
  participating = 0;
  ending = false;
  for (int number = 1; number <= count; ++number) {
    auto helper = std::make_unique<Helper>();
    helper->search.isHelper = true;
    ClearHistory(helper->search);
    EmptyEvalCaches(helper->caches);
    helper->thread = std::thread(HelperMain, std::ref(*helper), number, jobNumber);
    helpers.push_back(std::move(helper));
  }
}

int HelperCount() { return static_cast<int>(helpers.size()); }

void StartHelpers(const HelperJob& next) {
  participating = helpers.size();
  if (helpers.empty()) return;
  {
    std::lock_guard lock(mutex);
    job = next;
    ++jobNumber;
    running = static_cast<int>(helpers.size());
  }
  wake.notify_all();
}

void StopHelpers() {
  std::unique_lock lock(mutex);
  if (running == 0) return;
  stopFlag = 1;
  idle.wait(lock, [] { return running == 0; });
}

void LeaveHelpersOut() { participating = 0; }

std::uint64_t TotalNodes() {
  std::uint64_t total = mainThread.nodes.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < participating; ++i) total += helpers[i]->search.nodes.load(std::memory_order_relaxed);
  return total;
}

std::uint64_t TotalTbHits() {
  std::uint64_t total = mainThread.tbHits.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < participating; ++i) total += helpers[i]->search.tbHits.load(std::memory_order_relaxed);
  return total;
}

int MaxSelDepth() {
  int deepest = mainThread.selDepth.load(std::memory_order_relaxed);
  for (std::size_t i = 0; i < participating; ++i)
    deepest = std::max(deepest, helpers[i]->search.selDepth.load(std::memory_order_relaxed));
  return deepest;
}

void ForEachThread(void (*visit)(SearchThread& thread, EvalCaches& caches)) {
  visit(mainThread, mainEvalCaches);
  for (const auto& helper : helpers) visit(helper->search, helper->caches);
}

void HelperSearch(SearchThread& thread, int number, const HelperJob& work) {
  ClearKillers(thread);
  if (work.newGame) ClearHistory(thread);
  thread.nodes.store(0, std::memory_order_relaxed);
  thread.tbHits.store(0, std::memory_order_relaxed);
  thread.pollCounter = 0;
  Position root = work.root;
  std::array<int, MAX_ITERATION + 1> scores{};
  // Helpers of odd number search each iteration one deeper, so that the threads spread over
  // two depths and fill the table for each other.
  const int deeper = number % 2;
  for (int d = 1; d <= work.depthCap && d <= MAX_ITERATION && !stopFlag; ++d) {
    const int iteration = d == 1 ? 1 : d + deeper;
    thread.selDepth.store(0, std::memory_order_relaxed);
    const int depth = ONE_PLY * iteration + (searchParams.addHalfPly ? 1 : 0);
    const Window window = d >= ASPIRATION_ITERATION ? AspirationWindow(scores[d - 1], scores[d - 2], scores[d - 3])
                                                    : Window{-INFINITE_SCORE, INFINITE_SCORE};
    PvLine pv{};
    const int score = SearchWithAspiration(root, window, depth, work.allowed, pv);
    if (stopFlag) break;
    scores[d] = score;
  }
}
