#pragma once
// Our own stand-in for an advertising SDK: it checks ad unit ids, "loads" on a worker thread and shows a
// house banner in the bottom strip. Nothing leaves the machine. Where threads are not to be had, a load
// waits out its delay in game time and raises its event from the frame's Update, on the main thread.
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/platform/AdsSdk.h"
#include "engine/platform/BackgroundJob.h"

namespace ss {

/// The built-in AdsSdk back end.
class StandInAds : public AdsSdk {
 public:
  /// Banners load `loadDelaySeconds` after LoadAd [limit: >= 0 s]: on a worker thread in Threads mode, in
  /// game time at the frame's Update in MainThread mode.
  explicit StandInAds(double loadDelaySeconds = 0.1, WorkMode mode = TargetWorkMode())
      : loadDelaySeconds_(loadDelaySeconds), mode_(mode) {}

  /// True for the SDK's unit id form: 16 digits, a slash, 10 digits ("1234567890123456/1234567890").
  static bool IsValidAdUnitId(std::string_view id);

  /// Nothing to pause: the stand-in never shows a full-screen ad.
  void SetAppPauseWhileAdInFront(bool) override {}
  void Initialize(std::function<void()> onComplete) override;
  /// There is no second network behind the stand-in; accepted and ignored.
  void InitializeMediation(const std::string&) override {}
  AdSize AnchoredAdaptiveBannerSize(int width) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;
  /// MainThread mode, once a frame: raises the event of every load whose delay has passed.
  void Update() override;
  /// Waits out the delay of every live view's load in flight, and its event; in MainThread mode raises
  /// them at once.
  void WaitForLoads() override;

 private:
  std::vector<std::shared_ptr<BannerView>> LiveViews();

  double loadDelaySeconds_;
  WorkMode mode_;
  std::mutex viewsMutex_;                         // a handler on a worker may make a view
  std::vector<std::weak_ptr<BannerView>> views_;  // every view made, for WaitForLoads
};

}  // namespace ss

// Anchored adaptive size: the full window width and the reserved strip height (BannerStripPixels), since
// the stand-in knows the window only through Input's screen size.
