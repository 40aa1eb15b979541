#pragma once
// Our own stand-in for an advertising SDK: it checks ad unit ids, "loads" on a worker thread and shows a
// house banner in the bottom strip. Nothing leaves the machine.
#include <string_view>

#include "engine/platform/AdsSdk.h"

namespace ss {

/// The built-in AdsSdk back end.
class StandInAds : public AdsSdk {
 public:
  /// Banners load `loadDelaySeconds` after LoadAd, on a worker thread [limit: >= 0 s].
  explicit StandInAds(double loadDelaySeconds = 0.1) : loadDelaySeconds_(loadDelaySeconds) {}

  /// True for the SDK's unit id form: 16 digits, a slash, 10 digits ("1234567890123456/1234567890").
  static bool IsValidAdUnitId(std::string_view id);

  void SetAppPauseWhileAdInFront(bool pause) override { pauseWhileAdInFront_ = pause; }
  void Initialize(std::function<void()> onComplete) override;
  void InitializeMediation(const std::string& adUnitId) override;
  AdSize AnchoredAdaptiveBannerSize(int width) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                               AdPosition position) override;

  /// Whether SetAppPauseWhileAdInFront(true) was called.
  bool pauseWhileAdInFront() const { return pauseWhileAdInFront_; }
  /// Mediation ad units initialised so far, in call order.
  const std::vector<std::string>& mediationUnits() const { return mediationUnits_; }

 private:
  double loadDelaySeconds_;
  bool pauseWhileAdInFront_ = false;
  std::vector<std::string> mediationUnits_;
};

}  // namespace ss

// Anchored adaptive size: the full window width and the reserved strip height (BannerStripPixels), since
// the stand-in knows the window only through Input's screen size.
