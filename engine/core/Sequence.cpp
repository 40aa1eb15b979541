/*
 * Records what a coroutine waits for and manages its frame. Each awaiter writes an absolute due
 * point into the promise when the coroutine suspends, and SequenceRunner later reads it to decide
 * when to resume. An escaping exception is logged and goes no further, so the coroutine ends as if
 * it had returned.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Time.h"

namespace ss {

void Sequence::promise_type::unhandled_exception() {
  const std::string what = label.empty() ? "a sequence" : label;
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(what + " threw and was ended: " + e.what());
  } catch (...) {
    Log::Error(what + " threw an unknown exception and was ended");
  }
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::Seconds, Time::time() + seconds, 0};
}

void NextFrame::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::NextFrame, 0.0, Time::frameCount() + 1};
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::Until, 0.0, 0, done, subject};
}

// A default handle, or one whose record has been dropped, locks to null and so answers false.
bool SequenceHandle::IsRunning() const {
  const auto r = record_.lock();
  return r && !r->stopped && !r->finished;
}

}  // namespace ss
