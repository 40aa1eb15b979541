#include "game/scenes/RewardPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scenes/CoinBurst.h"
#include "game/scenes/SceneKit.h"
#include "game/shell/DailyReward.h"
#include "game/shell/Pulse.h"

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

// The home screen's coin counter icon, where the bonus coins fly.
constexpr const char* kCounterIconPath = "Canvas/TopBar/Coins/CoinIcon";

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
  panel.AddComponent<CanvasGroup>();  // the back key fades it out like the other panels
  kit::AddImage(kit::UiFill(panel, "Shade"),
                {0.f, 0.f, 0.f, 0.7f});  // 0: takes the presses meant for the home screen
  GameObject& card = kit::UiObject(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 1080});  // 1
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
  kit::AddText(kit::UiObject(card, "Hint", {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {800, 80}),
               "Come back tomorrow for more", 46, {0.75f, 0.8f, 0.9f, 1.f});
  GameObject& claim = kit::MakeButton(panel, "Claim_Reward", "CLAIM", {0.5f, 0.5f}, {0, -350}, {560, 170},
                                      kClaimGreen, nullptr);
  claim.SetReported(true);                       // 2
  GameObject* burst = BuildBurst(scene, panel);  // 3: over everything while the coins fly
  claim.GetComponent<Button>()->AddSceneListener(
      [reward = Ref<DailyReward>(reward), coins = Ref<GameObject>(burst)] {
        if (reward) reward->Claim_Reward(coins.get());
      });
  panel.SetActive(false);
  reward.RewardPanel = Ref<GameObject>(panel);
  return reward;
}

}  // namespace ss
