#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"

namespace ss {

namespace {

constexpr const char* kAllowedSchemes = "http,https";
constexpr long kMaxRedirects = 5;

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("libcurl failed to initialise");
  });
}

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

std::unique_ptr<HttpClient>& InstalledClient() {
  static std::unique_ptr<HttpClient> client;
  return client;
}

}  // namespace

struct HttpClient::Transfer {
  std::unique_ptr<CURL, EasyCleanup> easy;
  std::shared_ptr<HttpRequest> request;
  std::vector<uint8_t> body;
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
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
  }
};

void HttpClient::MultiCleanup::operator()(void* multi) const { curl_multi_cleanup(multi); }

HttpClient::HttpClient() = default;

// libcurl starts (with OpenSSL behind it, 2 MB) on the first request, so a run that sends none never pays.
void* HttpClient::Multi() {
  if (!multi_ && !multiFailed_) {
    InitCurlOnce();
    multi_.reset(curl_multi_init());
    multiFailed_ = !multi_;
    if (multiFailed_) Log::Error("libcurl could not create a transfer set; every HTTP request will fail");
  }
  return multi_.get();
}

HttpClient::~HttpClient() {
  for (auto& [easy, transfer] : transfers_) {
    curl_multi_remove_handle(multi_.get(), easy);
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
  transfer->easy.reset(multi ? curl_easy_init() : nullptr);
  CURL* easy = transfer->easy.get();
  if (!easy) {
    request->Finish(0, {}, "cannot start an HTTP transfer (libcurl out of resources)");
    Log::Warn("HTTP request to " + url + " failed: " + request->Error());
    return request;
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "shadowstep");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText.data());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  if (options.noBody) {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    // A declared length over the cap fails before any body byte is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  }
  if (postBody) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
  }
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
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
  curl_multi_perform(multi_.get(), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) Complete(message->easy_handle, message->data.result);
  }
}

void HttpClient::Complete(void* easy, int result) {
  auto found = transfers_.find(easy);
  assert(found != transfers_.end());
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  transfers_.erase(found);
  curl_multi_remove_handle(multi_.get(), easy);

  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  if (transfer->overCap || result == CURLE_FILESIZE_EXCEEDED) {
    error = "response body larger than the limit of " + std::to_string(transfer->maxBodyBytes) + " bytes";
    transfer->body.clear();
  } else if (result != CURLE_OK) {
    error = transfer->errorText[0] ? transfer->errorText.data()
                                   : curl_easy_strerror(static_cast<CURLcode>(result));
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
  if (!error.empty()) Log::Warn("HTTP request to " + transfer->request->Url() + " failed: " + error);
  transfer->request->Finish(status, std::move(transfer->body), std::move(error));
}

HttpClient& HttpClient::Main() {
  std::unique_ptr<HttpClient>& client = InstalledClient();
  if (!client) client = std::make_unique<HttpClient>();
  return *client;
}

std::unique_ptr<HttpClient> HttpClient::Install(std::unique_ptr<HttpClient> client) {
  InstalledClient().swap(client);
  return client;
}

}  // namespace ss
