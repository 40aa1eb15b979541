/*
 * Checks that a background job's work runs to its end even when the job object is dropped, that
 * its result can be taken once and only when done, and that main-thread mode finishes the work
 * inside Start. The threaded tests poll with a ten-second limit, so work that never finishes fails
 * an expectation instead of looping for ever.
 */
#include "engine/platform/BackgroundJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace ss {
namespace {

// A house ad left behind by its scene drops its job mid-way: the frame that drops it must not wait.
TEST(BackgroundJob, DroppingAJobWhoseWorkIsStillRunningWaitsForNothing) {
  std::promise<void> gate;
  std::shared_future<void> released = gate.get_future().share();
  // The work captures its own copies of this pointer and of the shared future, so both stay valid
  // after the job is gone.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  {
    BackgroundJob<int> job = BackgroundJob<int>::Start([released, finished] {
      released.wait();
      finished->store(true);
      return 1;
    });
    EXPECT_FALSE(job.IsDone());
    EXPECT_FALSE(job.Take());
  }
  // Were the drop to wait, this line would never be reached, because the gate opens only on the
  // next one.
  EXPECT_FALSE(finished->load()) << "the drop returned while the work was held";
  gate.set_value();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!finished->load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  EXPECT_TRUE(finished->load()) << "the work still ran to its end, its result thrown away";
}

TEST(BackgroundJob, TheResultIsTakenOnceWhenDone) {
  BackgroundJob<std::unique_ptr<int>> job =
      BackgroundJob<std::unique_ptr<int>>::Start([] { return std::make_unique<int>(7); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!job.IsDone() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(job.IsDone());
  std::optional<std::unique_ptr<int>> result = job.Take();
  ASSERT_TRUE(result && *result);
  EXPECT_EQ(**result, 7);
  EXPECT_FALSE(job.Take()) << "a second take gets nothing";
}

// The page has no threads: a job there runs before Start returns, on the caller's own thread.
TEST(BackgroundJob, InMainThreadModeTheWorkRunsOnTheCallerBeforeStartReturns) {
  std::thread::id ranOn;
  BackgroundJob<std::unique_ptr<int>> job = BackgroundJob<std::unique_ptr<int>>::Start(
      [&ranOn] {
        ranOn = std::this_thread::get_id();
        return std::make_unique<int>(9);
      },
      WorkMode::MainThread);
  // ranOn is a plain variable without a lock: the work has already ended, on this same thread,
  // when Start returns.
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  ASSERT_TRUE(job.IsDone());
  std::optional<std::unique_ptr<int>> result = job.Take();
  ASSERT_TRUE(result && *result);
  EXPECT_EQ(**result, 9);
  EXPECT_FALSE(job.Take()) << "a second take gets nothing";
}

TEST(BackgroundJob, TheDesktopRunsJobsOnThreads) { EXPECT_EQ(TargetWorkMode(), WorkMode::Threads); }

}  // namespace
}  // namespace ss
