#include "game/home/RewardPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/home/DailyReward.h"
#include "game/player/CoinBurst.h"
#include "game/shell/Pulse.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

namespace colors = kit::colors;

// A daily bonus, and five days of it buy a cheap skin.
constexpr int kRewardCoin = 100;
constexpr float kRewardSeconds = 86400.f;
// Above the home screen's panels, below the loading cover.
constexpr int kRewardCanvasOrder = 20;
constexpr Vec4 kClaimGreen{0.22f, 0.72f, 0.38f, 1.f};
constexpr Vec4 kCardFace{0.09f, 0.11f, 0.18f, 1.f};

// The home screen's top bar, left unshaded while the bonus coins fly into its counter's icon.
constexpr const char* kTopBarPath = "Canvas/TopBar";
constexpr const char* kCounterIconPath = "Canvas/TopBar/Coins/CoinIcon";
constexpr Vec4 kShade{0.f, 0.f, 0.f, 0.7f};
// A held-down button is the pressed shade of its colour.
constexpr float kHeldShade = 0.78f;

// What a claim changes on the panel: the button stays down and takes no more taps, the hint for
// tomorrow shows, and the shade over the top bar clears so the counter is seen taking the coins.
struct ClaimedLook {
  Ref<Button> claim;
  Ref<GameObject> hint;
  Ref<Image> barShade;

  void Show() const {
    if (Button* button = claim.get(); button && button->enabled()) HoldDown(*button);
    if (hint) hint->SetActive(true);
    if (barShade) barShade->SetColor({0.f, 0.f, 0.f, 0.f});  // still takes the presses meant for the bar
  }
  static void HoldDown(Button& button) {
    button.SetEnabled(false);
    if (Image* face = button.targetGraphic()) {
      const Vec4 c = face->color();
      face->SetColor({c.x * kHeldShade, c.y * kHeldShade, c.z * kHeldShade, c.w});
    }
    GameObject& o = button.gameObject();
    for (size_t k = 0; k < o.childCount(); ++k)
      if (UiRect* r = o.child(k).GetComponent<UiRect>())
        r->SetAnchoredPosition(r->anchoredPosition() - Vec2(0.f, Button::kPressDepth));
  }
};

// Shades the home screen under the card; the part over the top bar is a child of its own, cleared by a
// claim. Returns that part (null without a top bar).
Image* BuildShade(Scene& scene, GameObject& panel) {
  GameObject& shade = kit::UiFill(panel, "Shade");
  kit::AddImage(shade, kShade);
  const GameObject* bar = scene.FindIncludingInactive(kTopBarPath);
  const UiRect* barRect = bar ? bar->GetComponent<UiRect>() : nullptr;
  if (!barRect) return nullptr;
  UiRect& below = *shade.GetComponent<UiRect>();
  const float height = barRect->sizeDelta().y;
  below.SetSize({0.f, -height});
  below.SetAnchoredPosition({0.f, -height / 2});
  GameObject& over = kit::UiObject(shade, "BarShade", barRect->anchorMin(), barRect->anchorMax(),
                                   barRect->anchoredPosition() + Vec2(0.f, height), barRect->sizeDelta());
  return &kit::AddImage(over, kShade);
}

// Hidden until a claim shows it; without a counter to fly to there is none, and a claim only pays.
GameObject* BuildBurst(Scene& scene, GameObject& panel) {
  GameObject* target = scene.FindIncludingInactive(kCounterIconPath);
  if (!target) {
    Log::Warn(std::string("the reward panel finds no coin counter at \"") + kCounterIconPath +
              "\"; a claim pays without a coin burst (build the home menu before the reward panel)");
    return nullptr;
  }
  GameObject& burst = MakeCoinBurst(panel, "RewardCoins", {0.5f, 0.5f}, {0, 148}, *target);
  burst.SetActive(false);
  return &burst;
}

}  // namespace

DailyReward& BuildRewardPanel(Scene& scene) {
  DailyReward& reward = scene.CreateObject("DailyReward").AddComponent<DailyReward>();
  reward.RewardCoin = kRewardCoin;
  reward.rewardSeconds = kRewardSeconds;

  GameObject& canvas = kit::MakeCanvas(scene, "RewardCanvas", kRewardCanvasOrder);
  GameObject& panel = kit::UiFill(canvas, "RewardPanel");
  panel.SetReported(true);
  panel.AddComponent<CanvasGroup>();           // the back key fades it out like the other panels
  Image* barShade = BuildShade(scene, panel);  // 0: takes the presses meant for the home screen
  // 1: between the tagline and the PLAY button, hiding neither by half: a half-hidden one reads as part
  // of the card
  GameObject& card = kit::UiObject(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {880, 1100});
  kit::AddImage(card, {0.98f, 0.78f, 0.20f, 0.85f});  // its gold edge
  kit::AddImage(kit::UiObject(card, "Face", {0, 0}, {1, 1}, {0, 0}, {-12, -12}), kCardFace);
  kit::AddImage(kit::UiObject(card, "Band", {0, 1}, {1, 1}, {0, -106}, {-12, 200}),
                {0.13f, 0.16f, 0.26f, 1.f});
  kit::AddText(kit::UiObject(card, "Title", {0.5f, 1.f}, {0.5f, 1.f}, {0, -106}, {800, 130}), "DAILY BONUS",
               96, colors::kAccent, true);
  GameObject& glow = kit::UiObject(card, "Glow", {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {640, 640});
  kit::AddImage(glow, {1.f, 0.8f, 0.25f, 0.55f}, "soft").SetRaycastTarget(false);
  glow.AddComponent<Pulse>();
  kit::AddImage(kit::UiObject(card, "Coin", {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {300, 300}), colors::kAccent,
                "coin")
      .SetRaycastTarget(false);
  kit::AddText(kit::UiObject(card, "Amount", {0.5f, 0.38f}, {0.5f, 0.38f}, {0, 0}, {700, 140}),
               "+" + std::to_string(kRewardCoin), 120, colors::kText, true);
  GameObject& hint = kit::UiObject(card, "Hint", {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {800, 80});
  kit::AddText(hint, "Come back tomorrow for more", 46, {0.75f, 0.8f, 0.9f, 1.f});
  hint.SetActive(false);  // it answers a claim
  GameObject& claim = kit::MakeButton(panel, "Claim_Reward", "CLAIM", {0.5f, 0.5f}, {0, -390}, {560, 170},
                                      kClaimGreen, nullptr);
  claim.SetReported(true);                       // 2
  GameObject* burst = BuildBurst(scene, panel);  // 3: over everything while the coins fly
  Button& button = *claim.GetComponent<Button>();
  button.AddSceneListener(
      [reward = Ref<DailyReward>(reward), coins = Ref<GameObject>(burst),
       look = ClaimedLook{Ref<Button>(button), Ref<GameObject>(hint), Ref<Image>(barShade)}] {
        if (!reward) return;
        reward->Claim_Reward(coins.get());
        if (reward->_Claimed) look.Show();
      });
  panel.SetActive(false);
  reward.RewardPanel = Ref<GameObject>(panel);
  return reward;
}

}  // namespace ss
