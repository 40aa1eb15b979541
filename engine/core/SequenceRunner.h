#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"

namespace ss {

class Component;

/// One started sequence as the scheduler keeps it.
struct SequenceRecord {
  std::string name;
  Component* owner = nullptr;
  Sequence::Handle handle;
  uint64_t order = 0;    // when its current wait began; due items run in this order
  bool running = false;  // inside a resume right now
  bool stopped = false;
  bool finished = false;
};

/// Runs a scene's sequences and delayed calls: due items resume in the order their waits began, once
/// per frame, after the per-frame callbacks.
class SequenceRunner {
 public:
  SequenceRunner() = default;
  SequenceRunner(const SequenceRunner&) = delete;
  ~SequenceRunner();

  /// Starts `sequence` for `owner` and runs it at once up to its first wait.
  SequenceHandle Start(Component& owner, const std::string& name, Sequence sequence);
  /// Stops the sequences of `owner` named `name`, or all of them when `name` is null.
  void Stop(const Component& owner, const std::string* name);
  /// Number of running sequences of `owner` named `name`.
  int Count(const Component& owner, const std::string& name) const;
  /// Schedules `call` for `owner` after `delay` seconds of game time.
  void Invoke(Component& owner, const std::string& name, double delay, std::function<void()> call);
  /// Cancels delayed calls of `owner` named `name`, or all of them when `name` is null.
  void CancelInvoke(const Component& owner, const std::string* name);
  /// Whether `owner` has a pending delayed call named `name`.
  bool IsInvoking(const Component& owner, const std::string& name) const;
  /// Frame step 5: resumes every sequence and fires every delayed call that is due.
  void RunDue();
  /// Moves the items of `owner` to `target` (objects kept across a scene load).
  void MoveOwnerTo(const Component& owner, SequenceRunner& target);

 private:
  struct DelayedCall {
    std::string name;
    Component* owner = nullptr;
    double due = 0.0;
    uint64_t order = 0;
    std::function<void()> call;
    bool cancelled = false;
  };
  void Resume(const std::shared_ptr<SequenceRecord>& record);
  void Kill(SequenceRecord& record);
  static bool IsDue(const SequenceWait& wait);
  void Compact();

  std::vector<std::shared_ptr<SequenceRecord>> records_;
  std::vector<std::shared_ptr<DelayedCall>> calls_;
  uint64_t nextOrder_ = 1;
};

}  // namespace ss
