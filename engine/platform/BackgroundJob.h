#pragma once
// Work that must not hold a frame (decoding, checking, writing media) runs on a thread of its own; the
// main thread polls or awaits it. Dropping the job never waits: the thread finishes and its result is
// thrown away, so leaving a scene mid-way costs the frame nothing. A target without threads (the page,
// served without shared memory) runs the work at once on the caller's thread instead.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace ss {

/// Where the platform's off-frame work runs: on threads of its own, or on the main thread, at once or
/// spread over frames.
enum class WorkMode { Threads, MainThread };

/// This target's mode: Threads on the desktop, MainThread in the browser.
WorkMode TargetWorkMode();

/// One piece of work on a detached thread, with a result of type T.
template <class T>
class BackgroundJob {
 public:
  /// Starts `work` on a new thread, or in MainThread mode runs it before returning; `work` must own
  /// everything it reads (capture by value).
  static BackgroundJob Start(std::function<T()> work, WorkMode mode = TargetWorkMode()) {
    BackgroundJob job;
    auto run = [state = job.state_, work = std::move(work)]() mutable {
      T result = work();
      std::lock_guard lock(state->mutex);
      state->result = std::move(result);
      state->done.store(true);
    };
    if (mode == WorkMode::MainThread)
      run();
    else
      std::thread(std::move(run)).detach();
    return job;
  }

  /// Whether the work has finished; safe to poll every frame (`co_await UntilDone(job)`).
  bool IsDone() const { return state_->done.load(); }
  /// The result, once IsDone(); taken out, so a second call gets nothing.
  std::optional<T> Take() {
    std::lock_guard lock(state_->mutex);
    return std::exchange(state_->result, std::nullopt);
  }

 private:
  struct State {
    std::mutex mutex;
    std::optional<T> result;
    std::atomic<bool> done{false};
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace ss
