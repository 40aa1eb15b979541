/*
 * Schedules coroutines and delayed calls for components, both ordered by one shared counter. Start
 * resumes a sequence at once, and each later RunDue collects the due items, sorts them by order
 * number, runs them and then drops dead entries. Stopping or cancelling only marks an entry, so
 * the lists keep their elements until that cleanup or a move to another runner.
 */
#include "engine/core/SequenceRunner.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ss {
namespace {
// Game time is a sum of float steps; a wait due at t must not slip a frame for a rounding error.
constexpr double kTimeSlack = 1e-6;
}  // namespace

SequenceRunner::~SequenceRunner() {
  for (auto& r : records_) Kill(*r);
}

// `sequence` must still hold its coroutine, since the promise is written to at once. The label is
// set and the record listed before the first resume, so an error in the first step is named and
// that step can already find itself through Stop or Count.
SequenceHandle SequenceRunner::Start(Component& owner, const std::string& name, Sequence sequence) {
  auto record = std::make_shared<SequenceRecord>();
  record->name = name;
  record->owner = &owner;
  record->handle = sequence.Release();
  record->handle.promise().label = "sequence \"" + name + "\" of '" + owner.gameObject().name() + "'";
  records_.push_back(record);
  Resume(record);
  return SequenceHandle(record);
}

void SequenceRunner::Resume(const std::shared_ptr<SequenceRecord>& record) {
  record->running = true;
  record->handle.promise().wait = {};
  record->handle.resume();
  record->running = false;
  // Numbered after the step, so calls the step scheduled come first: with the counter at 5, an
  // Invoke inside the step takes 5 and this sequence 6.
  record->order = nextOrder_++;
  if (record->handle.done()) record->finished = true;
  if (record->finished || record->stopped) Kill(*record);
}

// A coroutine cannot be destroyed while its own code executes. A sequence that stops itself is
// therefore only marked here, and Resume calls Kill again once the step has suspended.
void SequenceRunner::Kill(SequenceRecord& record) {
  record.stopped = record.stopped || !record.finished;
  if (record.running || !record.handle) return;  // destroyed when its current step ends
  record.handle.destroy();
  record.handle = {};
}

void SequenceRunner::Stop(const Component& owner, const std::string* name) {
  for (auto& r : records_) {
    if (r->owner != &owner || r->finished || (name && r->name != *name)) continue;
    r->stopped = true;
    Kill(*r);
  }
}

int SequenceRunner::Count(const Component& owner, const std::string& name) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const auto& r) {
    return r->owner == &owner && r->name == name && !r->stopped && !r->finished;
  }));
}

void SequenceRunner::Invoke(Component& owner, const std::string& name, double delay,
                            std::function<void()> call) {
  auto c = std::make_shared<DelayedCall>();
  c->name = name;
  c->owner = &owner;
  c->due = Time::time() + delay;
  c->order = nextOrder_++;
  c->call = std::move(call);
  calls_.push_back(std::move(c));
}

void SequenceRunner::CancelInvoke(const Component& owner, const std::string* name) {
  for (auto& c : calls_)
    if (c->owner == &owner && (!name || c->name == *name)) c->cancelled = true;
}

bool SequenceRunner::IsInvoking(const Component& owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const auto& c) { return c->owner == &owner && c->name == name && !c->cancelled; });
}

// The slack makes a wait until 2.5 due at a game time of 2.4999995. Kind::None, left by a
// suspension that set no wait, is due in the next pass.
bool SequenceRunner::IsDue(const SequenceWait& wait) {
  switch (wait.kind) {
    case SequenceWait::Kind::Seconds:
      return Time::time() + kTimeSlack >= wait.untilTime;
    case SequenceWait::Kind::NextFrame:
      return Time::frameCount() >= wait.untilFrame;
    case SequenceWait::Kind::Until:
      return wait.until(wait.subject);
    case SequenceWait::Kind::None:
      return true;
  }
  return true;
}

void SequenceRunner::RunDue() {
  // Only what was waiting before this pass began is run; what a resumed step schedules waits for a later
  // frame.
  const uint64_t passStart = nextOrder_;
  struct Due {
    uint64_t order;
    std::shared_ptr<SequenceRecord> record;
    std::shared_ptr<DelayedCall> call;
  };
  // The shared pointers keep entries alive and the loop valid while steps and calls add to the
  // lists.
  std::vector<Due> due;
  for (auto& r : records_)
    if (r->handle && !r->stopped && !r->running && r->order < passStart && IsDue(r->handle.promise().wait))
      due.push_back({r->order, r, nullptr});
  for (auto& c : calls_)
    if (!c->cancelled && c->order < passStart && Time::time() + kTimeSlack >= c->due)
      due.push_back({c->order, nullptr, c});
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.order < b.order; });
  for (Due& d : due) {
    if (d.record) {
      // Checked again because an item run earlier in this pass may have stopped this one.
      if (d.record->handle && !d.record->stopped && !d.record->running) Resume(d.record);
    } else if (!d.call->cancelled) {
      // Set before the call, so IsInvoking is already false inside it and a call that schedules
      // itself again adds a separate entry.
      d.call->cancelled = true;  // fires once
      d.call->call();
    }
  }
  Compact();
}

void SequenceRunner::Compact() {
  std::erase_if(records_, [](const auto& r) { return !r->handle && !r->running; });
  std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
}

void SequenceRunner::MoveOwnerTo(const Component& owner, SequenceRunner& target) {
  // The target's order numbers restart with its scene: moved items are numbered afresh, in their old
  // order, or they would never count as waiting before the target's next pass.
  std::vector<std::pair<uint64_t*, uint64_t>> moved;
  for (auto& r : records_)
    if (r->owner == &owner) {
      target.records_.push_back(r);
      moved.emplace_back(&r->order, r->order);
    }
  for (auto& c : calls_)
    if (c->owner == &owner) {
      target.calls_.push_back(c);
      moved.emplace_back(&c->order, c->order);
    }
  std::sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  // Orders 7 and 3 moved to a target whose counter is 1 become 2 and 1.
  for (auto& m : moved) *m.first = target.nextOrder_++;
  std::erase_if(records_, [&](const auto& r) { return r->owner == &owner; });
  std::erase_if(calls_, [&](const auto& c) { return c->owner == &owner; });
}

}  // namespace ss
