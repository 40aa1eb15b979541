#include "engine/net/HttpClient.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ServiceLocator.h"
#include "engine/core/SharedModule.h"
#include "engine/net/detail/CurlApi.h"

namespace ss {

namespace {

constexpr const char* kAllowedSchemes = "http,https";
constexpr long kMaxRedirects = 5;
constexpr int kIdlePollMilliseconds = 100;

// The libcurl table, loaded and started on the first request; null, logged once, when it cannot be loaded.
const detail::CurlApi* Curl() {
  static const detail::CurlApi* const api = [] {
    std::string error;
    const detail::CurlApi* loaded = detail::LoadCurlApi(SS_CURL_MODULE, &error);
    if (!loaded)
      Log::Error(error + "; every HTTP request fails");
    else if (loaded->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      Log::Error("libcurl failed to initialise");
    return loaded;
  }();
  return api;
}

// Easy handles exist only once the table is loaded.
struct EasyCleanup {
  void operator()(CURL* easy) const { Curl()->easy_cleanup(easy); }
};

long Milliseconds(double seconds) {
  assert(seconds > 0 && "HTTP timeouts must be positive");
  return std::max(1L, std::lround(seconds * 1000.0));
}

// WHATWG form serialisation: alphanumerics and *-._ stay, space becomes '+', the rest is %XX.
void AppendFormEscaped(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
}

}  // namespace

namespace detail {

const CurlApi* LoadCurlApi(const std::filesystem::path& module, std::string* error) {
  std::string why;
  const auto entry = reinterpret_cast<CurlApiFn>(LoadModuleSymbol(module, kCurlApiSymbol, &why));
  if (!entry && error) *error = "HTTP is not available: " + why;
  return entry ? entry() : nullptr;
}

}  // namespace detail

struct HttpClient::Transfer {
  std::unique_ptr<CURL, EasyCleanup> easy;
  std::shared_ptr<HttpRequest> request;
  std::string body;
  size_t maxBodyBytes = HttpOptions::kDefaultMaxBodyBytes;
  bool overCap = false;
  std::array<char, CURL_ERROR_SIZE> errorText{};

  // libcurl hands over decoded bytes, so a small compressed body that inflates past the cap stops here
  // too, before a byte beyond the cap is kept.
  static size_t Receive(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    if (bytes > transfer->maxBodyBytes - transfer->body.size()) {
      transfer->overCap = true;
      return CURL_WRITEFUNC_ERROR;
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
};

void HttpClient::MultiCleanup::operator()(void* multi) const { Curl()->multi_cleanup(multi); }

HttpClient::HttpClient() = default;

// libcurl starts (with OpenSSL behind it, 2 MB) on the first request, so a run that sends none never pays.
void* HttpClient::Multi() {
  if (!multi_ && !multiFailed_) {
    const detail::CurlApi* curl = Curl();
    multi_.reset(curl ? curl->multi_init() : nullptr);
    multiFailed_ = !multi_;
    // A module that did not load has said so already.
    if (multiFailed_ && curl)
      Log::Error("libcurl could not create a transfer set; every HTTP request will fail");
  }
  return multi_.get();
}

HttpClient::~HttpClient() {
  for (auto& [easy, transfer] : transfers_) {
    Curl()->multi_remove_handle(multi_.get(), easy);
    transfer->request->Finish(0, {}, "aborted: the HTTP client shut down before the request finished");
  }
  transfers_.clear();
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options) {
  return Start(url, options, nullptr);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
    const HttpOptions& options) {
  std::string body = FormEncode(fields);
  return Start(url, options, &body);
}

std::string HttpClient::FormEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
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
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBodyBytes = options.maxBodyBytes;
  CURLM* multi = Multi();
  const detail::CurlApi* curl = multi ? Curl() : nullptr;
  transfer->easy.reset(curl ? curl->easy_init() : nullptr);
  CURL* easy = transfer->easy.get();
  if (!easy) {
    request->Finish(0, {}, "cannot start an HTTP transfer (libcurl not available or out of resources)");
    Log::Warn("HTTP request to " + url + " failed: " + request->Error());
    return request;
  }
  curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
  curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes);
  curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
  curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
  if (options.decompress) curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl->easy_setopt(easy, CURLOPT_USERAGENT, "shadowstep");
  curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText.data());
  curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
  curl->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  if (options.noBody) {
    curl->easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // A declared length over the cap fails before any body byte is read.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  }
  if (postBody) {
    curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    curl->easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
  }
  if (curl->multi_add_handle(multi, easy) != CURLM_OK) {
    request->Finish(0, {}, "cannot queue the HTTP transfer");
    Log::Warn("HTTP request to " + url + " failed: " + request->Error());
    return request;
  }
  transfers_.emplace(easy, std::move(transfer));
  return request;
}

void HttpClient::Update() {
  if (!multi_) return;
  int running = 0;
  const detail::CurlApi* curl = Curl();
  curl->multi_perform(multi_.get(), &running);
  int queued = 0;
  while (CURLMsg* message = curl->multi_info_read(multi_.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
  }
}

void HttpClient::UpdateUntilIdle() {
  Update();
  while (!transfers_.empty()) {
    // Wakes on socket activity or libcurl's own timers, whichever comes first.
    Curl()->multi_poll(multi_.get(), nullptr, 0, kIdlePollMilliseconds, nullptr);
    Update();
  }
}

void HttpClient::Complete(void* easy, int result) {
  auto found = transfers_.find(easy);
  assert(found != transfers_.end());
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  transfers_.erase(found);
  const detail::CurlApi* curl = Curl();
  curl->multi_remove_handle(multi_.get(), easy);

  long status = 0;
  curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  if (transfer->overCap || result == CURLE_FILESIZE_EXCEEDED) {
    error = "response body larger than the limit of " + std::to_string(transfer->maxBodyBytes) + " bytes";
    transfer->body.clear();
  } else if (result != CURLE_OK) {
    error = transfer->errorText[0] ? transfer->errorText.data()
                                   : curl->easy_strerror(static_cast<CURLcode>(result));
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
  if (!error.empty()) Log::Warn("HTTP request to " + transfer->request->Url() + " failed: " + error);
  transfer->request->Finish(status, std::move(transfer->body), std::move(error));
}

HttpClient& HttpClient::Main() {
  return ServiceLocator<HttpClient>::Get([] { return std::make_unique<HttpClient>(); });
}

std::unique_ptr<HttpClient> HttpClient::Install(std::unique_ptr<HttpClient> client) {
  return ServiceLocator<HttpClient>::Install(std::move(client));
}

}  // namespace ss
