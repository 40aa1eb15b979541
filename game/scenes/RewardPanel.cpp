#include "game/scenes/RewardPanel.h"

#include "engine/core/Scene.h"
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

// Stands in for the shared coin burst: coins that show when the burst is activated.
GameObject& BuildCoinBurst(GameObject& parent) {
  GameObject& burst = kit::UiObject(parent, "RewardCoins", {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {10, 10});
  const Vec2 places[] = {{-150, 60}, {-60, 140}, {60, 150}, {150, 50}, {0, -10}};
  for (int i = 0; i < 5; ++i) {
    GameObject& coin = kit::UiObject(burst, i == 4 ? "last" : "Coin" + std::to_string(i + 1), {0.5f, 0.5f},
                                     {0.5f, 0.5f}, places[i], {90, 90});
    kit::AddImage(coin, colors::kAccent, "coin").SetRaycastTarget(false);
  }
  burst.SetActive(false);
  return burst;
}

}  // namespace

void BuildRewardPanel(Scene& scene) {
  DailyReward& reward = scene.CreateObject("DailyReward").AddComponent<DailyReward>();
  reward.RewardCoin = kRewardCoin;
  reward.rewardSeconds = kRewardSeconds;

  GameObject& canvas = kit::MakeCanvas(scene, "RewardCanvas", kRewardCanvasOrder);
  GameObject& panel = kit::UiFill(canvas, "RewardPanel");
  panel.SetReported(true);
  kit::AddImage(kit::UiFill(panel, "Shade"),
                {0.f, 0.f, 0.f, 0.7f});  // 0: takes the presses meant for the home screen
  GameObject& card = kit::UiObject(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 1080});  // 1
  kit::AddImage(card, {0.98f, 0.78f, 0.20f, 0.85f});  // its gold edge
  kit::AddImage(kit::UiObject(card, "Face", {0, 0}, {1, 1}, {0, 0}, {-12, -12}), kCardFace);
  kit::AddImage(kit::UiObject(card, "Band", {0, 1}, {1, 1}, {0, -106}, {-12, 200}), {0.13f, 0.16f, 0.26f, 1.f});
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
  GameObject& burst = BuildCoinBurst(card);
  kit::MakeButton(panel, "Claim_Reward", "CLAIM", {0.5f, 0.5f}, {0, -350}, {560, 170}, kClaimGreen,
                  [reward = Ref<DailyReward>(reward), coins = Ref<GameObject>(burst)] {
                    if (reward) reward->Claim_Reward(coins.get());
                  })
      .SetReported(true);  // 2
  panel.SetActive(false);
  reward.RewardPanel = Ref<GameObject>(panel);
}

}  // namespace ss
