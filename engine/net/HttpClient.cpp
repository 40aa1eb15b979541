// Each failed request writes one warning naming its address. Only http and https addresses are sent,
// redirects included; the transfers themselves are the target's (detail/HttpTransport.h).
#include "engine/net/HttpClient.h"

#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/ServiceLocator.h"
#include "engine/net/detail/HttpTransport.h"

namespace ss {

namespace {

// WHATWG form serialisation: alphanumerics and *-._ stay, space becomes '+', the rest is %XX.
void AppendFormEscaped(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Taking each byte as unsigned keeps values above 127 non-negative, which std::isalnum requires
  // and the kHex indexing below relies on. A multi-byte UTF-8 character is escaped byte by byte.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High half first, then low: '&' is 0x26, so kHex[2] and kHex[6] give "%26".
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
}

// Only `text` is folded to lower case, so `prefix` must be passed in lower case or its capitals
// never match.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsHttpAddress(std::string_view url) {
  return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}

}  // namespace

HttpClient::HttpClient() : transport_(detail::MakeHttpTransport()) {}

HttpClient::~HttpClient() {
  // Callers may still hold these requests, so each is finished here to end their polling. Finish
  // is called directly, not through Complete, so an abort logs no warning.
  for (const auto& request : transport_->AbortAll())
    request->Finish(0, {}, "aborted: the HTTP client shut down before the request finished");
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
  return Start(url, options, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
    const HttpOptions& options) {
  std::string body = FormEncode(fields);
  // A non-null body is what tells this apart from Get, even when `fields` is empty. The string
  // lives only until this call returns.
  return Start(url, options, &body);
}

std::string HttpClient::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Every pair writes at least its '=', so `out` is empty only before the first one, even if a
    // name and value are both empty.
    if (!out.empty()) out += '&';
    AppendFormEscaped(out, name);
    out += '=';
    AppendFormEscaped(out, value);
  }
  return out;
}

std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const HttpOptions& options,
                                               const std::string* postBody) {
  auto request = std::make_shared<HttpRequest>(url);
  std::string error = IsHttpAddress(url) ? transport_->Start(request, options, postBody)
                                         : "only http and https addresses are fetched";
  // A request refused here is already done, with status 0, when the caller receives it.
  if (!error.empty()) Complete({request, 0, {}, std::move(error)});
  return request;
}

void HttpClient::Update() {
  std::vector<detail::HttpOutcome> done;
  transport_->Update(done);
  for (detail::HttpOutcome& outcome : done) Complete(std::move(outcome));
}

void HttpClient::UpdateUntilIdle() {
  // The loop also ends when Wait returns false, which can leave requests pending.
  Update();
  while (PendingCount() > 0 && transport_->Wait()) Update();
}

size_t HttpClient::PendingCount() const { return transport_->PendingCount(); }

bool HttpClient::Settled() const { return transport_->Settled(); }

// The warning has to come before Finish, because the error text is moved out there.
void HttpClient::Complete(detail::HttpOutcome outcome) {
  if (!outcome.error.empty())
    Log::Warn("HTTP request to " + outcome.request->Url() + " failed: " + outcome.error);
  outcome.request->Finish(outcome.status, std::move(outcome.body), std::move(outcome.error));
}

HttpClient& HttpClient::Main() {
  return ServiceLocator<HttpClient>::Get([] { return std::make_unique<HttpClient>(); });
}

std::unique_ptr<HttpClient> HttpClient::Install(std::unique_ptr<HttpClient> client) {
  return ServiceLocator<HttpClient>::Install(std::move(client));
}

}  // namespace ss
