// The browser's fetch, always asynchronous: the page's event loop delivers each result to a callback
// between frames, which only notes it, and Update hands it on. The browser owns what it never lets a page
// choose: redirects (followed to http and https only), content encodings (undone off the main thread, so
// the cap counts the bytes as they arrive and the decoded body at the end), the connection timeout and the
// user agent. A cross-origin refusal looks to the page exactly like a network error.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/net/detail/HttpTransport.h"

// web/fetch.js
extern "C" {
int ss_fetch_address_ok(const char* url);
void ss_fetch_abort(unsigned int id);
}

namespace ss::detail {

namespace {

// The browser's timer and ours read the same clock at slightly different moments.
constexpr double kClockSlackMs = 10;

enum class Stage { Running, Loaded, Failed, OverCap };

struct Transfer {
  std::shared_ptr<HttpRequest> request;
  std::string postBody;
  size_t maxBodyBytes = HttpOptions::kDefaultMaxBodyBytes;
  bool noBody = false;
  double startMs = 0;
  unsigned long timeoutMs = 0;
  Stage stage = Stage::Running;
  double endMs = 0;
  emscripten_fetch_t* fetch = nullptr;

  static Transfer& Of(emscripten_fetch_t* fetch) { return *static_cast<Transfer*>(fetch->userData); }
  bool OverCap(uint64_t bytes) const { return !noBody && bytes > maxBodyBytes; }

  static void Loaded(emscripten_fetch_t* fetch) { Of(fetch).End(Stage::Loaded); }
  // An error status, a network error, a refusal, a timeout, or our own abort.
  static void Failed(emscripten_fetch_t* fetch) { Of(fetch).End(Stage::Failed); }
  static void Progress(emscripten_fetch_t* fetch) {
    Transfer& transfer = Of(fetch);
    // Without streamed data, the offset is the count of bytes received so far.
    if (transfer.stage != Stage::Running ||
        !(transfer.OverCap(fetch->dataOffset) || transfer.OverCap(fetch->totalBytes)))
      return;
    transfer.End(Stage::OverCap);
    ss_fetch_abort(fetch->id);
  }

  void End(Stage how) {
    if (stage != Stage::Running) return;
    stage = how;
    endMs = emscripten_get_now();
  }
};

HttpOutcome Outcome(Transfer& transfer) {
  const emscripten_fetch_t& fetch = *transfer.fetch;
  HttpOutcome outcome;
  outcome.request = std::move(transfer.request);
  outcome.status = fetch.status;
  const bool timedOut = transfer.stage == Stage::Failed && fetch.status == 0 &&
                        transfer.endMs - transfer.startMs + kClockSlackMs >= transfer.timeoutMs;
  if (transfer.stage == Stage::OverCap || transfer.OverCap(fetch.numBytes)) {
    outcome.error = BodyOverCapError(transfer.maxBodyBytes);
  } else if (timedOut) {
    outcome.error = "timed out after " + std::to_string(transfer.timeoutMs) + " ms";
  } else if (fetch.status == 0) {
    outcome.error = "network error or refused by the browser (a cross-origin address without CORS headers)";
  } else {
    // Fetch calls any status outside 2xx an error; like the desktop, only 400 and above fail here.
    if (fetch.status >= 400) outcome.error = "HTTP " + std::to_string(fetch.status);
    if (fetch.data) outcome.body.assign(fetch.data, fetch.numBytes);
  }
  return outcome;
}

class FetchTransport final : public HttpTransport {
 public:
  ~FetchTransport() override { AbortAll(); }

  std::string Start(const std::shared_ptr<HttpRequest>& request, const HttpOptions& options,
                    const std::string* postBody) override;
  void Update(std::vector<HttpOutcome>& done) override;
  bool Wait() override { return false; }
  std::vector<std::shared_ptr<HttpRequest>> AbortAll() override;
  size_t PendingCount() const override { return transfers_.size(); }
  bool Settled() const override {
    return std::none_of(transfers_.begin(), transfers_.end(),
                        [](const auto& transfer) { return transfer->stage == Stage::Running; });
  }

 private:
  // In the order they started, so that what ends together is handed on in the same order every run.
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

std::string FetchTransport::Start(const std::shared_ptr<HttpRequest>& request, const HttpOptions& options,
                                  const std::string* postBody) {
  // Opening an address the browser cannot parse throws instead of failing the fetch.
  if (!ss_fetch_address_ok(request->Url().c_str())) return "the browser cannot read this address";
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBodyBytes = options.maxBodyBytes;
  transfer->noBody = options.noBody;
  transfer->timeoutMs = static_cast<unsigned long>(TimeoutMilliseconds(options.totalTimeoutSeconds));
  if (postBody) transfer->postBody = *postBody;

  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, postBody ? "POST" : options.noBody ? "HEAD" : "GET");
  // Straight to the network: never the fetch cache in IndexedDB, never a synchronous request.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = transfer->timeoutMs;
  attr.userData = transfer.get();
  attr.onsuccess = &Transfer::Loaded;
  attr.onerror = &Transfer::Failed;
  if (!options.noBody) attr.onprogress = &Transfer::Progress;
  if (postBody) {
    attr.requestHeaders = kFormHeaders;
    attr.requestData = transfer->postBody.data();
    attr.requestDataSize = transfer->postBody.size();
  }
  transfer->startMs = emscripten_get_now();
  transfer->fetch = emscripten_fetch(&attr, request->Url().c_str());
  if (!transfer->fetch) return "cannot start an HTTP transfer (the browser's fetch refused it)";
  transfers_.push_back(std::move(transfer));
  return {};
}

void FetchTransport::Update(std::vector<HttpOutcome>& done) {
  std::erase_if(transfers_, [&done](const std::unique_ptr<Transfer>& transfer) {
    if (transfer->stage == Stage::Running) return false;
    done.push_back(Outcome(*transfer));
    emscripten_fetch_close(transfer->fetch);
    return true;
  });
}

std::vector<std::shared_ptr<HttpRequest>> FetchTransport::AbortAll() {
  std::vector<std::shared_ptr<HttpRequest>> aborted;
  for (auto& transfer : transfers_) {
    transfer->End(Stage::Failed);
    ss_fetch_abort(transfer->fetch->id);
    emscripten_fetch_close(transfer->fetch);
    aborted.push_back(std::move(transfer->request));
  }
  transfers_.clear();
  return aborted;
}

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace ss::detail
