#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdsSdk.h"

namespace ss {

/// The ad manager: starts the advertising SDK, fetches the ad configuration and keeps one banner at the
/// bottom of the screen for the whole run. Its object survives scene loads.
class GoogleMobileAdsDemoScript : public Component {
 public:
  /// The manager; set at creation (the last created wins).
  static Ref<GoogleMobileAdsDemoScript> Instance;
  /// The SDK's banner unit id: the built-in default from Start, then the server's.
  static std::string BannerId;
  /// The full-screen unit id; read and logged only.
  static std::string InterstitialId;
  /// The rewarded unit id; read and logged only.
  static std::string RewardedId;
  /// The mediated network's banner unit id; built in.
  static std::string MO_BannerId;
  /// The mediated network's full-screen unit id; built in.
  static std::string MO_InterstitialId;
  /// The mediated network's rewarded unit id; built in.
  static std::string MO_RewardedId;

  /// The banner created last; null before the first RequestBanner.
  std::shared_ptr<BannerView> bannerView;

  /// Creation: registers as Instance and keeps its object across scene loads.
  void Awake() override;
  /// Once: built-in ids, the SDK calls in order, then Get_AdId at once.
  void Start() override;
  /// Takes the banner off screen when the manager itself goes (end of run).
  void OnDestroy() override;

  /// Timed sequence: the configuration request, then the banner.
  Sequence Get_AdId();
  /// Destroys any earlier banner, then creates, subscribes and loads a new one with BannerId.
  void RequestBanner();
  /// An ad request with no options.
  static AdRequest CreateAdRequest();

  /// Banner handlers: each writes its log line; they may run on the SDK's thread and touch no game state.
  static void HandleAdLoaded(BannerView& sender);
  /// See HandleAdLoaded.
  static void HandleAdFailedToLoad(BannerView& sender, const std::string& message);
  /// See HandleAdLoaded.
  static void HandleAdOpened(BannerView& sender);
  /// See HandleAdLoaded.
  static void HandleAdClosed(BannerView& sender);
  /// See HandleAdLoaded.
  static void HandleAdLeftApplication(BannerView& sender);
};

}  // namespace ss
