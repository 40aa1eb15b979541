#pragma once
// Non-blocking HTTP: requests advance only inside Update(). The desktop sends them with libcurl, the page
// with the browser's fetch; the rules (schemes, caps, timeouts, warning lines) are the same.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace ss {

/// Limits of one request.
struct HttpOptions {
  /// Longest wait for the connection to be made, in seconds [limit: > 0]; the page's fetch has only the
  /// total limit.
  double connectTimeoutSeconds = 5;
  /// Longest time for the whole request, in seconds [limit: > 0].
  double totalTimeoutSeconds = 10;
  /// Largest body kept, in bytes after any decompression; a longer one fails the request [limit: > 0].
  size_t maxBodyBytes = kDefaultMaxBodyBytes;
  /// Asks for the headers only (a HEAD request): for probes that need the status, never the body.
  bool noBody = false;
  /// Asks for gzip or deflate and undoes it as the body arrives, inside Update; off for media, which is
  /// compressed already and would only cost the frame its inflating. The browser always decides this
  /// itself, off the main thread.
  bool decompress = true;

  /// The body cap unless a request names its own: 2 MiB, ample for any text or JSON answer.
  static constexpr size_t kDefaultMaxBodyBytes = size_t{2} << 20;
};

namespace detail {
class HttpTransport;
struct HttpOutcome;
}  // namespace detail

/// Starts HTTP(S) requests and advances them once per frame; main thread only.
class HttpClient {
 public:
  /// A client with no requests in flight.
  HttpClient();
  /// Aborts every unfinished request: each becomes done and failed with an "aborted" error.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET of `url`; the result is filled by later Update calls. Any address but an http or https
  /// one is refused at once: done, failed, with a warning.
  std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
  /// Starts a POST of `fields` to `url` as application/x-www-form-urlencoded.
  std::shared_ptr<HttpRequest> PostForm(const std::string& url,
                                        const std::vector<std::pair<std::string, std::string>>& fields,
                                        const HttpOptions& options = {});
  /// Advances every request without waiting for the network and completes those that finished; once per
  /// frame.
  void Update();
  /// Like Update, but returns only once every request in flight has finished or timed out (each within
  /// its own time limits): for runs whose frames are not paced in real time, where the network takes no
  /// game time. The page may not wait: there it is one Update, and its frame loop holds an unpaced run's
  /// next frame until Settled().
  void UpdateUntilIdle();
  /// Number of requests started and not yet finished.
  size_t PendingCount() const;
  /// True when no answer is still to arrive, so the next Update completes every request in flight (in
  /// the order they started, in the page). On the desktop, where only Update learns what has arrived,
  /// true once none is in flight.
  bool Settled() const;

  /// `fields` as a form body: name=value pairs joined by '&', each side escaped ("a b&c" -> "a+b%26c").
  static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

  /// The client game code uses; when none is installed a new one is installed first.
  static HttpClient& Main();
  /// Makes `client` the one Main() returns, taking ownership; null removes it. Returns the one it replaces.
  static std::unique_ptr<HttpClient> Install(std::unique_ptr<HttpClient> client);

 private:
  std::shared_ptr<HttpRequest> Start(const std::string& url, const HttpOptions& options,
                                     const std::string* postBody);
  static void Complete(detail::HttpOutcome outcome);

  std::unique_ptr<detail::HttpTransport> transport_;
};

}  // namespace ss

// Redirects are followed (at most 5), and only to http or https addresses. Each failed request writes one
// warning naming its address. Update() calls curl_multi_perform, which never waits for sockets, so a frame
// costs only the work already available; name lookups run on libcurl's resolver thread.
