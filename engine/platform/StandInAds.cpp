#include "engine/platform/StandInAds.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceLocator.h"
#include "engine/core/Time.h"
#include "engine/platform/BannerSlot.h"
#include "engine/ui/BannerStrip.h"

namespace ss {
namespace {

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return !text.empty();
}

// What the worker thread shares with its view. The view may be destroyed on the worker itself (its last
// owner let go inside an event handler), so the worker reaches only this, and the view through a weak
// reference while it raises an event.
struct LoadState {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  uint64_t asked = 0;   // LoadAd calls so far; the worker serves the newest
  uint64_t raised = 0;  // the newest load whose event has been raised
  double due = 0.0;     // without a worker: the game time at which the newest load raises its event
  bool destroyed = false;
};

class StandInBannerView : public BannerView, public std::enable_shared_from_this<StandInBannerView> {
 public:
  StandInBannerView(std::string adUnitId, double loadDelaySeconds, WorkMode mode)
      : adUnitId_(std::move(adUnitId)), loadDelaySeconds_(loadDelaySeconds), mode_(mode) {}
  ~StandInBannerView() override { Destroy(); }

  // Safe from any thread, an event handler of this view included: a newer load replaces one in flight.
  void LoadAd(const AdRequest&) override {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->destroyed) return;
      ++state_->asked;
      loaded_ = false;
      if (mode_ == WorkMode::MainThread)
        state_->due = Time::time() + loadDelaySeconds_;
      else if (!worker_.joinable())
        worker_ = std::thread(&StandInBannerView::Serve, state_, weak_from_this(), loadDelaySeconds_);
    }
    SetState(BannerState::Loading);
    state_->wake.notify_all();
  }

  void Show() override {
    std::lock_guard lock(state_->mutex);
    if (state_->destroyed) return;
    showRequested_ = true;
    if (loaded_) Publish();
  }

  void Destroy() override {
    {
      std::lock_guard lock(state_->mutex);
      state_->destroyed = true;
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    if (worker_.joinable()) {
      if (worker_.get_id() == std::this_thread::get_id())
        worker_.detach();  // it returns from the handler to find the view destroyed
      else
        worker_.join();
    }
    BannerSlot::Clear(this);
  }

  const std::string& AdUnitId() const override { return adUnitId_; }

  // Returns once the newest load has raised its event, or the view is destroyed.
  void WaitForLoad() const {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->destroyed || state_->raised == state_->asked; });
  }

  // Without a worker: raises the newest load's event once its delay has passed in game time, or at once
  // when `now`; returns whether it raised one.
  bool RaiseIfDue(bool now) {
    uint64_t serving = 0;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->destroyed || state_->raised == state_->asked || (!now && Time::time() < state_->due))
        return false;
      serving = state_->asked;
    }
    Raise();
    std::lock_guard lock(state_->mutex);
    state_->raised = serving;
    return true;
  }

 private:
  // Worker thread: each load waits out the delay unless a newer load or the end comes first, then raises
  // exactly one event.
  static void Serve(std::shared_ptr<LoadState> state, std::weak_ptr<StandInBannerView> view, double delay) {
    std::unique_lock lock(state->mutex);
    uint64_t served = 0;
    const auto pending = [&] { return state->destroyed || state->asked != served; };
    for (;;) {
      state->wake.wait(lock, pending);
      if (state->destroyed) return;
      served = state->asked;
      if (state->wake.wait_for(lock, std::chrono::duration<double>(delay), pending)) continue;
      std::shared_ptr<StandInBannerView> self = view.lock();
      if (!self) return;
      lock.unlock();
      self->Raise();
      self.reset();
      lock.lock();
      state->raised = served;
      state->idle.notify_all();
    }
  }

  void Raise() {
    if (!StandInAds::IsValidAdUnitId(adUnitId_)) {
      SetState(BannerState::Failed);
      if (OnAdFailedToLoad)
        OnAdFailedToLoad(*this,
                         "Invalid ad unit id '" + adUnitId_ + "': expected 16 digits, a slash and 10 digits");
      return;
    }
    {
      std::lock_guard lock(state_->mutex);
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

  // Caller holds the state's mutex.
  void Publish() {
    SetState(BannerState::Shown);
    BannerCreative creative = BannerSlot::HouseCreative();
    std::function<void()> tap = creative.onTap;
    BannerSlot::Show({std::move(creative), adUnitId_}, this, [view = weak_from_this(), tap] {
      if (std::shared_ptr<StandInBannerView> self = view.lock()) self->Click();
      if (tap) tap();
    });
  }

  std::string adUnitId_;
  double loadDelaySeconds_;
  WorkMode mode_;
  std::shared_ptr<LoadState> state_ = std::make_shared<LoadState>();
  bool loaded_ = false, showRequested_ = false;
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
  // 16 digits, the slash and 10 digits make 27. The length is tested first, so index 16 and the
  // substr at 17 are within the text.
  return id.size() == 27 && id[16] == '/' && AllDigits(id.substr(0, 16)) && AllDigits(id.substr(17));
}

void StandInAds::Initialize(std::function<void()> onComplete) {
  // There is nothing to wait for, so the callback runs before Initialize returns.
  if (onComplete) onComplete();
}

AdSize StandInAds::AnchoredAdaptiveBannerSize(int width) {
  const Vec2 screen = Input::screenSize();
  const int w = width == kFullWidth ? static_cast<int>(screen.x) : width;
  // Adding 0.5 before the cast rounds to the nearest pixel: 89.6 becomes 90. The height follows
  // from the screen even when the caller gives its own width.
  return {w, static_cast<int>(BannerStripPixels({static_cast<int>(screen.x), static_cast<int>(screen.y)}) +
                              0.5f)};
}

std::shared_ptr<BannerView> StandInAds::CreateBannerView(const std::string& adUnitId, AdSize, AdPosition) {
  auto view = std::make_shared<StandInBannerView>(adUnitId, loadDelaySeconds_, mode_);
  std::lock_guard lock(viewsMutex_);
  std::erase_if(views_, [](const std::weak_ptr<BannerView>& v) { return v.expired(); });
  views_.push_back(view);
  return view;
}

std::vector<std::shared_ptr<BannerView>> StandInAds::LiveViews() {
  std::vector<std::shared_ptr<BannerView>> live;
  std::lock_guard lock(viewsMutex_);
  for (const std::weak_ptr<BannerView>& v : views_)
    if (std::shared_ptr<BannerView> view = v.lock()) live.push_back(std::move(view));
  return live;
}

void StandInAds::Update() {
  if (mode_ != WorkMode::MainThread) return;
  for (const std::shared_ptr<BannerView>& view : LiveViews())
    static_cast<StandInBannerView&>(*view).RaiseIfDue(false);
}

void StandInAds::WaitForLoads() {
  if (mode_ == WorkMode::Threads) {
    for (const std::shared_ptr<BannerView>& view : LiveViews())
      static_cast<const StandInBannerView&>(*view).WaitForLoad();
    return;
  }
  // A handler may load again or make a new view; those loads are waited for too.
  for (bool raised = true; raised;) {
    raised = false;
    for (const std::shared_ptr<BannerView>& view : LiveViews())
      raised = static_cast<StandInBannerView&>(*view).RaiseIfDue(true) || raised;
  }
}

}  // namespace ss
