#pragma once
// One HTTP exchange started by HttpClient; game code polls it from a sequence until it is done.
#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace ss {

/// State and result of one HTTP request; filled by HttpClient::Update on the main thread.
class HttpRequest {
 public:
  /// A pending request for `url`; only HttpClient makes these.
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  /// The address the request was made for.
  const std::string& Url() const { return url_; }
  /// True once the request has finished, whether it succeeded or failed.
  bool IsDone() const { return done_; }
  /// True when done and unsuccessful: transport error, refused scheme, timeout, abort or status >= 400.
  bool Failed() const { return done_ && !error_.empty(); }
  /// Why it failed: the transfer error, or "HTTP <code>" for a status >= 400; empty otherwise.
  std::string Error() const { return error_; }
  /// The final HTTP status code; 0 until a response arrives or when none did.
  long Status() const { return status_; }
  /// The response body as text; empty until done.
  const std::string& Text() const { return body_; }
  /// The same body as bytes, a view of Text(); empty until done.
  std::span<const uint8_t> Bytes() const {
    return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()};
  }
  /// Hands the body over (to a worker that decodes it) without a copy; the request keeps an empty one.
  std::string TakeText() { return std::exchange(body_, {}); }

 private:
  friend class HttpClient;
  void Finish(long status, std::string body, std::string error);

  std::string url_;
  bool done_ = false;
  long status_ = 0;
  std::string error_;
  std::string body_;  // the one copy of the body: a house-ad video may be 20 MiB
};

}  // namespace ss
