#pragma once
// The browser toolchain's C++ library predates the C++20 coroutine header, std::jthread and decimal
// std::from_chars; code that needs them includes this header, and the browser build includes it in
// every file, so the difference stays here.
#if __has_include(<coroutine>)
#include <coroutine>
#include <thread>

namespace ss {
/// A thread joined when it goes out of scope.
using JoiningThread = std::jthread;
}  // namespace ss
#else
#include <experimental/coroutine>
#include <thread>
#include <utility>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std

namespace ss {
/// A thread joined when it goes out of scope.
class JoiningThread {
 public:
  /// Starts fn(args...) on a new thread; throws std::system_error when none can start.
  template <typename Fn, typename... Args>
  explicit JoiningThread(Fn&& fn, Args&&... args)
      : thread_(std::forward<Fn>(fn), std::forward<Args>(args)...) {}
  JoiningThread(JoiningThread&&) noexcept = default;
  JoiningThread& operator=(JoiningThread&&) = delete;
  ~JoiningThread() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};
}  // namespace ss
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace std {
/// Reads a decimal number as std::from_chars does: no leading space or plus sign.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  if (first == last || *first == ' ' || *first == '\t' || *first == '+')
    return {first, errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}

/// The float form of the decimal reader above.
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  double wide = 0.0;
  const from_chars_result result = from_chars(first, last, wide);
  if (result.ec == errc()) value = static_cast<float>(wide);
  return result;
}

/// Writes the shortest decimal text that reads back as the same float.
inline to_chars_result to_chars(char* first, char* last, float value) {
  char text[32];
  int length = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  if (length > last - first) return {last, errc::value_too_large};
  return {std::copy(text, text + length, first), errc()};
}
}  // namespace std
#endif
