#pragma once
// The part of HTTP that differs by target: libcurl on the desktop, the browser's fetch in the page. The
// client in front of it owns the rules both share (schemes, form bodies, the warning lines).
#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

namespace ss::detail {

/// What a finished transfer hands back to the client, which completes the request with it.
struct HttpOutcome {
  /// The request the transfer was for.
  std::shared_ptr<HttpRequest> request;
  /// The final status, 0 when no response arrived.
  long status = 0;
  /// The body as received (an error status keeps its page); empty when it passed the cap.
  std::string body;
  /// Why it failed; empty on success.
  std::string error;
};

/// Moves the bytes of the requests an HttpClient started; main thread only.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;

  /// Starts a transfer for `request` (an http or https address), a POST of `postBody` when it is given;
  /// returns why none could start, or an empty text.
  virtual std::string Start(const std::shared_ptr<HttpRequest>& request, const HttpOptions& options,
                            const std::string* postBody) = 0;
  /// Advances the transfers without waiting and appends those that finished to `done`.
  virtual void Update(std::vector<HttpOutcome>& done) = 0;
  /// Waits a short while for network activity or a transfer's timer; false where the thread may never
  /// wait (the page), without waiting.
  virtual bool Wait() = 0;
  /// Stops every unfinished transfer and hands back their requests.
  virtual std::vector<std::shared_ptr<HttpRequest>> AbortAll() = 0;
  /// Transfers started and not yet handed back.
  virtual size_t PendingCount() const = 0;
  /// True when no transfer is still under way, so the next Update hands back every one started.
  virtual bool Settled() const = 0;
};

/// A time limit as the back ends take it: whole milliseconds, at least one.
inline long TimeoutMilliseconds(double seconds) {
  assert(seconds > 0 && "HTTP timeouts must be positive");
  return std::max(1L, std::lround(seconds * 1000.0));
}

/// Why a request whose body passed `maxBodyBytes` failed, in the same words on every target.
inline std::string BodyOverCapError(size_t maxBodyBytes) {
  return "response body larger than the limit of " + std::to_string(maxBodyBytes) + " bytes";
}

/// The transfer back end of this target.
std::unique_ptr<HttpTransport> MakeHttpTransport();

}  // namespace ss::detail
