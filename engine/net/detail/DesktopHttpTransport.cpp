// libcurl's multi interface. Update calls curl_multi_perform, which never waits for sockets, so a frame
// costs only the work already available; name lookups run on libcurl's resolver thread. Redirects are
// followed (at most 5), and only to http or https addresses.
#include <array>
#include <cassert>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SharedModule.h"
#include "engine/net/detail/CurlApi.h"
#include "engine/net/detail/HttpTransport.h"

namespace ss::detail {

namespace {

constexpr const char* kAllowedSchemes = "http,https";
constexpr long kMaxRedirects = 5;
constexpr int kIdlePollMilliseconds = 100;

// The libcurl table, loaded and started on the first request; null, logged once, when it cannot be loaded.
const CurlApi* Curl() {
  static const CurlApi* const api = [] {
    std::string error;
    const CurlApi* loaded = LoadCurlApi(SS_CURL_MODULE, &error);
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

struct MultiCleanup {
  void operator()(CURLM* multi) const { Curl()->multi_cleanup(multi); }
};

struct Transfer {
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

class CurlTransport final : public HttpTransport {
 public:
  ~CurlTransport() override { AbortAll(); }

  std::string Start(const std::shared_ptr<HttpRequest>& request, const HttpOptions& options,
                    const std::string* postBody) override;
  void Update(std::vector<HttpOutcome>& done) override;
  bool Wait() override;
  std::vector<std::shared_ptr<HttpRequest>> AbortAll() override;
  size_t PendingCount() const override { return transfers_.size(); }
  // libcurl tells what has ended only inside an Update.
  bool Settled() const override { return transfers_.empty(); }

 private:
  // The transfer set, made on the first request; null when libcurl cannot make one.
  CURLM* Multi();
  HttpOutcome Complete(CURL* easy, CURLcode result);

  std::unique_ptr<CURLM, MultiCleanup> multi_;
  bool multiFailed_ = false;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

// libcurl starts (with OpenSSL behind it, 2 MB) on the first request, so a run that sends none never pays.
CURLM* CurlTransport::Multi() {
  if (!multi_ && !multiFailed_) {
    const CurlApi* curl = Curl();
    multi_.reset(curl ? curl->multi_init() : nullptr);
    multiFailed_ = !multi_;
    // A module that did not load has said so already.
    if (multiFailed_ && curl)
      Log::Error("libcurl could not create a transfer set; every HTTP request will fail");
  }
  return multi_.get();
}

std::string CurlTransport::Start(const std::shared_ptr<HttpRequest>& request, const HttpOptions& options,
                                 const std::string* postBody) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBodyBytes = options.maxBodyBytes;
  CURLM* multi = Multi();
  const CurlApi* curl = multi ? Curl() : nullptr;
  transfer->easy.reset(curl ? curl->easy_init() : nullptr);
  CURL* easy = transfer->easy.get();
  if (!easy) return "cannot start an HTTP transfer (libcurl not available or out of resources)";
  curl->easy_setopt(easy, CURLOPT_URL, request->Url().c_str());
  curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
  curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes);
  curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl->easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, TimeoutMilliseconds(options.connectTimeoutSeconds));
  curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(options.totalTimeoutSeconds));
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
  if (curl->multi_add_handle(multi, easy) != CURLM_OK) return "cannot queue the HTTP transfer";
  transfers_.emplace(easy, std::move(transfer));
  return {};
}

void CurlTransport::Update(std::vector<HttpOutcome>& done) {
  if (!multi_) return;
  int running = 0;
  const CurlApi* curl = Curl();
  curl->multi_perform(multi_.get(), &running);
  int queued = 0;
  while (CURLMsg* message = curl->multi_info_read(multi_.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) done.push_back(Complete(message->easy_handle, message->data.result));
  }
}

bool CurlTransport::Wait() {
  // Wakes on socket activity or libcurl's own timers, whichever comes first.
  if (multi_) Curl()->multi_poll(multi_.get(), nullptr, 0, kIdlePollMilliseconds, nullptr);
  return true;
}

std::vector<std::shared_ptr<HttpRequest>> CurlTransport::AbortAll() {
  std::vector<std::shared_ptr<HttpRequest>> aborted;
  for (auto& [easy, transfer] : transfers_) {
    Curl()->multi_remove_handle(multi_.get(), easy);
    aborted.push_back(std::move(transfer->request));
  }
  transfers_.clear();
  return aborted;
}

HttpOutcome CurlTransport::Complete(CURL* easy, CURLcode result) {
  auto found = transfers_.find(easy);
  assert(found != transfers_.end());
  std::unique_ptr<Transfer> transfer = std::move(found->second);
  transfers_.erase(found);
  const CurlApi* curl = Curl();
  curl->multi_remove_handle(multi_.get(), easy);

  HttpOutcome outcome;
  outcome.request = std::move(transfer->request);
  curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
  if (transfer->overCap || result == CURLE_FILESIZE_EXCEEDED) {
    outcome.error =
        "response body larger than the limit of " + std::to_string(transfer->maxBodyBytes) + " bytes";
    return outcome;
  }
  if (result != CURLE_OK) {
    outcome.error = transfer->errorText[0] ? transfer->errorText.data() : curl->easy_strerror(result);
  } else if (outcome.status >= 400) {
    outcome.error = "HTTP " + std::to_string(outcome.status);
  }
  outcome.body = std::move(transfer->body);
  return outcome;
}

}  // namespace

const CurlApi* LoadCurlApi(const std::filesystem::path& module, std::string* error) {
  std::string why;
  const auto entry = reinterpret_cast<CurlApiFn>(LoadModuleSymbol(module, kCurlApiSymbol, &why));
  if (!entry && error) *error = "HTTP is not available: " + why;
  return entry ? entry() : nullptr;
}

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace ss::detail
