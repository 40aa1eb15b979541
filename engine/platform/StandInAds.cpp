#include "engine/platform/StandInAds.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceLocator.h"
#include "engine/platform/BannerSlot.h"
#include "engine/ui/BannerStrip.h"

namespace ss {
namespace {

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

class StandInBannerView : public BannerView {
 public:
  StandInBannerView(std::string adUnitId, double loadDelaySeconds)
      : adUnitId_(std::move(adUnitId)), loadDelaySeconds_(loadDelaySeconds) {}
  ~StandInBannerView() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    StopWorker();
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      cancelled_ = false;
      loaded_ = false;
    }
    SetState(BannerState::Loading);
    worker_ = std::thread([this] { Load(); });
  }

  void Show() override {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    showRequested_ = true;
    if (loaded_) Publish();
  }

  void Destroy() override {
    {
      std::lock_guard lock(mutex_);
      destroyed_ = true;
    }
    StopWorker();
    BannerSlot::Clear(this);
  }

  const std::string& AdUnitId() const override { return adUnitId_; }

 private:
  // Worker thread: waits out the delay unless cancelled, then raises exactly one event.
  void Load() {
    {
      std::unique_lock lock(mutex_);
      const auto delay = std::chrono::duration<double>(loadDelaySeconds_);
      if (wake_.wait_for(lock, delay, [this] { return cancelled_; })) return;
    }
    if (!StandInAds::IsValidAdUnitId(adUnitId_)) {
      SetState(BannerState::Failed);
      if (OnAdFailedToLoad)
        OnAdFailedToLoad(*this,
                         "Invalid ad unit id '" + adUnitId_ + "': expected 16 digits, a slash and 10 digits");
      return;
    }
    {
      std::lock_guard lock(mutex_);
      loaded_ = true;
      if (showRequested_) Publish();
    }
    if (OnAdLoaded) OnAdLoaded(*this);
  }

  // A tap on the house banner opens it and, with nowhere to go, closes it again at once.
  void Click() {
    if (OnAdOpening) OnAdOpening(*this);
    if (OnAdClosed) OnAdClosed(*this);
  }

  // Caller holds mutex_.
  void Publish() {
    SetState(BannerState::Shown);
    BannerSlot::Show({BannerSlot::HouseCreative(), adUnitId_}, this, [this] { Click(); });
  }

  void StopWorker() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
  }

  std::string adUnitId_;
  double loadDelaySeconds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool cancelled_ = false, loaded_ = false, showRequested_ = false, destroyed_ = false;
  std::thread worker_;
};

}  // namespace

const char* BannerStateName(BannerState state) {
  switch (state) {
    case BannerState::Loading:
      return "loading";
    case BannerState::Shown:
      return "shown";
    case BannerState::Failed:
      return "failed";
    case BannerState::None:
      break;
  }
  return "none";
}

AdsSdk& AdsSdk::Main() {
  return ServiceLocator<AdsSdk>::Get([] { return std::make_unique<StandInAds>(); });
}

std::unique_ptr<AdsSdk> AdsSdk::Install(std::unique_ptr<AdsSdk> sdk) {
  return ServiceLocator<AdsSdk>::Install(std::move(sdk));
}

bool StandInAds::IsValidAdUnitId(std::string_view id) {
  return id.size() == 27 && id[16] == '/' && AllDigits(id.substr(0, 16)) && AllDigits(id.substr(17));
}

void StandInAds::Initialize(std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

AdSize StandInAds::AnchoredAdaptiveBannerSize(int width) {
  const Vec2 screen = Input::screenSize();
  const int w = width == kFullWidth ? static_cast<int>(screen.x) : width;
  return {w, static_cast<int>(BannerStripPixels({static_cast<int>(screen.x), static_cast<int>(screen.y)}) +
                              0.5f)};
}

std::shared_ptr<BannerView> StandInAds::CreateBannerView(const std::string& adUnitId, AdSize, AdPosition) {
  return std::make_shared<StandInBannerView>(adUnitId, loadDelaySeconds_);
}

}  // namespace ss
