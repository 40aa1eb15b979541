#pragma once
// The advertising SDK as the game sees it. No ad network is built in: the one back end is StandInAds, and
// a real network plugs in by implementing these two classes and installing itself with AdsSdk::Install.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace ss {

/// Size of a banner in window pixels.
struct AdSize {
  /// Width in pixels.
  int width = 0;
  /// Height in pixels.
  int height = 0;
};

/// Where a banner view is anchored on screen.
enum class AdPosition { Bottom };

/// Options of one banner load; the game sends none (no keywords, targeting or extras).
struct AdRequest {};

/// What a banner view is doing, as the report shows it.
enum class BannerState { None, Loading, Shown, Failed };

/// "none", "loading", "shown" or "failed".
const char* BannerStateName(BannerState state);

/// One banner view made by the SDK. Its events may be raised on the SDK's own thread: handlers must touch
/// no game state. Subscribe before LoadAd; the subscriptions are not changed afterwards.
class BannerView {
 public:
  virtual ~BannerView() = default;

  /// A banner event; `sender` is the view that raised it and lives at least until the handler returns.
  using Event = std::function<void(BannerView& sender)>;
  /// Raised once the banner has an ad to show.
  Event OnAdLoaded;
  /// Raised when no ad can be loaded, with the SDK's message.
  std::function<void(BannerView& sender, const std::string& message)> OnAdFailedToLoad;
  /// Raised when the ad opens a view over the app.
  Event OnAdOpening;
  /// Raised when that view closes.
  Event OnAdClosed;
  /// Raised when the ad sends the player out of the app.
  Event OnAdLeavingApplication;

  /// Starts loading an ad; returns at once, the outcome arrives as an event.
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Puts the loaded banner on screen; safe from any thread.
  virtual void Show() = 0;
  /// Takes the banner off screen for good and stops any load in flight; no event is raised afterwards.
  virtual void Destroy() = 0;
  /// The ad unit the view was created with.
  virtual const std::string& AdUnitId() const = 0;
  /// The view's state; safe from any thread.
  BannerState State() const { return state_.load(); }

 protected:
  /// Back ends record the state as it changes.
  void SetState(BannerState state) { state_.store(state); }

 private:
  std::atomic<BannerState> state_{BannerState::None};
};

/// The SDK's entry points, in the order the ad manager calls them. Main thread, except where said.
class AdsSdk {
 public:
  /// Passed as a width: the full width of the screen.
  static constexpr int kFullWidth = -1;

  virtual ~AdsSdk() = default;
  /// Whether the app pauses while a full-screen ad is in front (only some platforms apply it).
  virtual void SetAppPauseWhileAdInFront(bool pause) = 0;
  /// Starts the SDK; `onComplete` runs once it is ready, possibly on the SDK's thread.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  /// Starts the mediated second network for one of its ad units.
  virtual void InitializeMediation(const std::string& adUnitId) = 0;
  /// The anchored adaptive banner size for the current orientation at `width` pixels (kFullWidth: the
  /// screen's).
  virtual AdSize AnchoredAdaptiveBannerSize(int width) = 0;
  /// A banner view for `adUnitId` of `size` at `position`, not yet loading.
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  /// Unpaced runs, once a frame: returns when every banner load asked for so far has raised its event, so
  /// a load takes no game time and a run repeats at any load. An SDK that cannot tell returns at once.
  virtual void WaitForLoads() {}
  /// Once a frame on the main thread: an SDK without threads of its own raises the events that are due.
  virtual void Update() {}

  /// The SDK game code uses; the stand-in is installed on first use when none is.
  static AdsSdk& Main();
  /// Makes `sdk` the one Main() returns, taking ownership; null removes it. Returns the one it replaces.
  static std::unique_ptr<AdsSdk> Install(std::unique_ptr<AdsSdk> sdk);
};

}  // namespace ss
