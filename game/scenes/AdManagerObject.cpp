/*
 * Sets up the ad manager with a house banner drawn from the skin table, and reports the state of
 * the ads. AddAdManager passes the creative to BannerSlot and then creates the manager; AdsReport
 * only reads the live instances.
 */
#include "game/scenes/AdManagerObject.h"

#include "engine/core/Scene.h"
#include "engine/platform/BannerSlot.h"
#include "engine/runtime/ReportSections.h"
#include "game/ads/CustomAds.h"
#include "game/ads/GoogleMobileAdsDemoScript.h"
#include "game/home/HomeController.h"
#include "game/player/Skins.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

// The texts follow the skin table: with its six entries the tagline reads "6 looks, from Shade to
// Phantom". The free skin gives no swatch, which leaves five.
BannerCreative SkinsBanner() {
  BannerCreative c;
  c.headline = "New skins in the shop";
  c.tagline =
      std::to_string(Skins().size()) + " looks, from " + Skins().front().name + " to " + Skins().back().name;
  c.action = "SHOP";
  c.background = {0.09f, 0.10f, 0.17f, 1.f};
  c.accent = kit::colors::kAccent;
  for (const Skin& skin : Skins())
    if (skin.price > 0) c.swatches.push_back(skin.look.shirt);
  // Its SHOP opens the skin shop where there is one; in a level the tap only raises the banner's events.
  c.onTap = [] {
    if (HomeController* home = HomeController::Instance.get()) home->Open_SkinPanel();
  };
  return c;
}

// Works at any moment: without a manager or banner the state is None and the unit null, and
// without a house ad its state is Hidden and its kind null.
nlohmann::json AdsReport() {
  const GoogleMobileAdsDemoScript* manager = GoogleMobileAdsDemoScript::Instance.get();
  const BannerView* banner = manager ? manager->bannerView.get() : nullptr;
  const CustomAds* house = CustomAds::Current.get();
  const CustomAds::State houseState = house ? house->state() : CustomAds::State::Hidden;
  return {{"bannerState", BannerStateName(banner ? banner->State() : BannerState::None)},
          {"bannerUnit", banner ? nlohmann::json(banner->AdUnitId()) : nlohmann::json(nullptr)},
          {"houseAd",
           {{"state", CustomAds::StateName(houseState)},
            {"kind",
             house && !house->kind().empty() ? nlohmann::json(house->kind()) : nlohmann::json(nullptr)}}}};
}

}  // namespace

void RegisterAdsReport() { ReportSections::Register("ads", AdsReport); }

void AddAdManager(Scene& scene) {
  // Keeps a second call from creating another manager or replacing the creative.
  if (GoogleMobileAdsDemoScript::Instance) return;
  BannerSlot::SetHouseCreative(SkinsBanner());
  scene.CreateObject("GoogleMobileAdsDemoScript").AddComponent<GoogleMobileAdsDemoScript>();
}

}  // namespace ss
