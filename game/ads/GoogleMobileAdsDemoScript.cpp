/*
 * Starts the ad SDK and brings up one banner at the bottom of the screen. Start fills the static
 * ids from Config before it launches Get_AdId, because those values stay in use when the ad server
 * cannot be reached. An answer that does arrive must supply all three replacement ids, or the
 * sequence ends without a banner. RequestBanner then creates the view, whose load event shows it.
 */
#include "game/ads/GoogleMobileAdsDemoScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/Config.h"
#include "game/ads/AdConfig.h"

namespace ss {

Ref<GoogleMobileAdsDemoScript> GoogleMobileAdsDemoScript::Instance;
std::string GoogleMobileAdsDemoScript::BannerId;
std::string GoogleMobileAdsDemoScript::InterstitialId;
std::string GoogleMobileAdsDemoScript::RewardedId;
std::string GoogleMobileAdsDemoScript::MO_BannerId;
std::string GoogleMobileAdsDemoScript::MO_InterstitialId;
std::string GoogleMobileAdsDemoScript::MO_RewardedId;

void GoogleMobileAdsDemoScript::Awake() {
  Instance = Ref<GoogleMobileAdsDemoScript>(this);
  // Keeps the object across scene loads, so the banner it holds is not torn down with the scene.
  SceneManager::DontDestroyOnLoad(gameObject());
}

void GoogleMobileAdsDemoScript::Start() {
  const Config& config = Config::Main();
  BannerId = config.Get(Config::Key::BannerAdUnitId);
  InterstitialId = config.Get(Config::Key::InterstitialAdUnitId);
  RewardedId = config.Get(Config::Key::RewardedAdUnitId);
  MO_BannerId = config.Get(Config::Key::MediationBannerAdUnitId);
  MO_InterstitialId = config.Get(Config::Key::MediationInterstitialAdUnitId);
  MO_RewardedId = config.Get(Config::Key::MediationRewardedAdUnitId);

  AdsSdk& sdk = AdsSdk::Main();
  sdk.SetAppPauseWhileAdInFront(true);
  // The completion callback is empty: nothing below waits for initialization to finish.
  sdk.Initialize([] {});
  // Mediation uses the configured MO_ ids only; the ad server's answer does not change them.
  sdk.InitializeMediation(MO_BannerId);
  sdk.InitializeMediation(MO_InterstitialId);
  sdk.InitializeMediation(MO_RewardedId);
  StartSequence("Get_AdId", Get_AdId());
}

void GoogleMobileAdsDemoScript::OnDestroy() {
  // The view is told to destroy its banner before the pointer to it is dropped.
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
}

Sequence GoogleMobileAdsDemoScript::Get_AdId() {
  std::shared_ptr<HttpRequest> request = ad_config::Request();
  while (!request->IsDone()) co_await NextFrame{};
  // With no reply at all, the block is skipped and the configured ids are used. An HTTP error does
  // enter it, fails in FirstEntry and ends the run without a banner.
  if (!ad_config::IsNetworkFailure(*request)) {
    // Logged before parsing, so an unreadable answer can still be seen in the log.
    Log::Info(ad_config::OneLine(request->Text()));
    std::string error;
    const std::optional<nlohmann::json> entry = ad_config::FirstEntry(*request, &error);
    // Each id replaces the old one as soon as it is read, so a later missing member leaves it replaced.
    const std::pair<std::string*, const char*> ids[] = {
        {&BannerId, "admob_banner"}, {&InterstitialId, "admob_Interstitial"}, {&RewardedId, "admob_reward"}};
    for (const auto& [id, member] : ids) {
      // Without an entry TextMember is not called, so error keeps the reason from FirstEntry. If
      // only admob_Interstitial is missing, BannerId is already new, the other two keep their
      // configured values, and no banner is requested.
      std::optional<std::string> value = entry ? ad_config::TextMember(*entry, member, &error) : std::nullopt;
      if (!value) {
        Log::Error("ad configuration unreadable, no banner this run: " + error);
        co_return;
      }
      *id = std::move(*value);
    }
    Log::Info("Banner id == " + BannerId);
    Log::Info("InterstitialId id == " + InterstitialId);
    Log::Info("RewardedId id == " + RewardedId);
  }
  RequestBanner();
}

void GoogleMobileAdsDemoScript::RequestBanner() {
  // Removes the previous banner first, so a repeated call does not leave two on screen.
  if (bannerView) bannerView->Destroy();
  AdsSdk& sdk = AdsSdk::Main();
  const AdSize size = sdk.AnchoredAdaptiveBannerSize(AdsSdk::kFullWidth);
  bannerView = sdk.CreateBannerView(BannerId, size, AdPosition::Bottom);
  // Handlers are attached before LoadAd so that no event of the load is missed. They are static
  // and work through the sender, without holding this component.
  bannerView->OnAdLoaded = &HandleAdLoaded;
  bannerView->OnAdFailedToLoad = &HandleAdFailedToLoad;
  bannerView->OnAdOpening = &HandleAdOpened;
  bannerView->OnAdClosed = &HandleAdClosed;
  bannerView->OnAdLeavingApplication = &HandleAdLeftApplication;
  bannerView->LoadAd(CreateAdRequest());
}

AdRequest GoogleMobileAdsDemoScript::CreateAdRequest() { return AdRequest{}; }

void GoogleMobileAdsDemoScript::HandleAdLoaded(BannerView& sender) {
  sender.Show();
  Log::Info("HandleAdLoaded event received");
}

// A failed load is only logged; no new request is made from here.
void GoogleMobileAdsDemoScript::HandleAdFailedToLoad(BannerView&, const std::string& message) {
  Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}

void GoogleMobileAdsDemoScript::HandleAdOpened(BannerView&) { Log::Info("HandleAdOpened event received"); }

void GoogleMobileAdsDemoScript::HandleAdClosed(BannerView&) { Log::Info("HandleAdClosed event received"); }

void GoogleMobileAdsDemoScript::HandleAdLeftApplication(BannerView&) {
  Log::Info("HandleAdLeftApplication event received");
}

}  // namespace ss
