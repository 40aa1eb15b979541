#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/StdCompat.h"

namespace ss {

/// What a suspended sequence waits for.
struct SequenceWait {
  enum class Kind { None, Seconds, NextFrame, Until };
  Kind kind = Kind::None;
  double untilTime = 0.0;                // Seconds: game time at which it is due
  uint64_t untilFrame = 0;               // NextFrame: frame count at which it is due
  bool (*until)(const void*) = nullptr;  // Until: due once this answers true for `subject`
  const void* subject = nullptr;
};

/// A timed sequence: a C++20 coroutine owned by one component, started with
/// Component::StartSequence. Inside it, `co_await WaitForSeconds{t}`, `co_await NextFrame{}` or, for
/// something that finishes by itself, `co_await UntilDone(request)`. (Awaiters stay trivially destructible:
/// GCC 12 may destroy a co_await operand twice, which is harmless only for such types.)
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    std::string label;  // how errors name it: the sequence's name and its object
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence();
  /// Hands the coroutine to the scheduler; this object is empty afterwards.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Resumes the sequence in the first frame whose game time is at or past now + seconds [limit: >= 0].
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes the sequence in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes the sequence in the first frame whose sequence step finds `done(subject)` true; goes on at once
/// when it already is. `subject` must outlive the wait (keep it in the sequence).
struct WaitUntil {
  /// Answers whether the wait is over; asked once per frame.
  bool (*done)(const void* subject);
  /// What `done` is asked about.
  const void* subject;
  bool await_ready() const { return done(subject); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until `subject.IsDone()` (an HTTP request, a background job); `subject` must outlive the wait.
template <class T>
WaitUntil UntilDone(const T& subject) {
  return {[](const void* s) { return static_cast<const T*>(s)->IsDone(); }, &subject};
}

static_assert(std::is_trivially_destructible_v<WaitForSeconds> &&
              std::is_trivially_destructible_v<NextFrame> && std::is_trivially_destructible_v<WaitUntil>);

struct SequenceRecord;

/// Names one started sequence; tells whether it still runs.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceRecord> record) : record_(std::move(record)) {}
  /// Whether the sequence has neither finished nor been stopped.
  bool IsRunning() const;

 private:
  std::weak_ptr<SequenceRecord> record_;
};

}  // namespace ss
