#pragma once
// Our own stand-in for an advertising SDK: it checks ad unit ids, "loads" on a worker thread and shows a
// house banner in the bottom strip. Nothing leaves the machine.
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/platform/AdsSdk.h"

namespace ss {

/// The built-in AdsSdk back end.
class StandInAds : public AdsSdk {
 public:
  /// Banners load `loadDelaySeconds` after LoadAd, on a worker thread [limit: >= 0 s].
  explicit StandInAds(double loadDelaySeconds = 0.1) : loadDelaySeconds_(loadDelaySeconds) {}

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
  /// Waits out the delay of every live view's load in flight, and its event.
  void WaitForLoads() override;

 private:
  double loadDelaySeconds_;
  std::mutex viewsMutex_;                         // a handler on a worker may make a view
  std::vector<std::weak_ptr<BannerView>> views_;  // every view made, for WaitForLoads
};

}  // namespace ss

// Anchored adaptive size: the full window width and the reserved strip height (BannerStripPixels), since
// the stand-in knows the window only through Input's screen size.
