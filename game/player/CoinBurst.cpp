/*
 * Builds a coin counter and the burst of coins that flies into it. The object tree links the two:
 * a burst takes the counter's icon as its target, and the landing coin finds the pop on that
 * icon's parent. So the counter must exist before its burst, and the icon must stay a direct child
 * of the root.
 */
#include "game/player/CoinBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/player/CoinAnimation.h"
#include "game/player/Coin_Script.h"
#include "game/player/CounterPop.h"
#include "game/shell/SceneKit.h"

namespace ss {
namespace {

constexpr float kCoinSize = 90.f;
constexpr float kCoinGap = 0.06f;  // seconds between two coins leaving
// Places on a sunflower spiral: even spacing without a visible ring.
constexpr float kGoldenAngle = 137.508f;
constexpr float kInnerRadius = 70.f;
constexpr float kRadiusStep = 48.f;

}  // namespace

CoinCounter MakeCoinCounter(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                            Vec2 size) {
  const float height = size.y;
  GameObject& root = kit::UiObject(parent, name, anchor, anchor, position, size);
  root.AddComponent<CounterPop>();
  kit::AddImage(root, {0.f, 0.f, 0.f, 0.45f}, "rounded").SetRaycastTarget(false);
  const float icon = height * 0.76f;
  GameObject& coin =
      kit::UiObject(root, "CoinIcon", {0.f, 0.5f}, {0.f, 0.5f}, {height * 0.5f, 0.f}, {icon, icon});
  kit::AddImage(coin, kit::colors::kAccent, "coin").SetRaycastTarget(false);
  // From just after the icon to a small margin before the pill's right end.
  constexpr float kTextLeft = 1.f, kTextRight = 0.15f;
  // The anchors span the pill's width, and the offsets cut 1 height off the left and 0.15 off the
  // right: at 330 x 110 the label runs from 110 to 313.5.
  GameObject& text = kit::UiObject(root, "CoinText", {0.f, 0.5f}, {1.f, 0.5f},
                                   {height * (kTextLeft - kTextRight) / 2.f, 0.f},
                                   {-height * (kTextLeft + kTextRight), height});
  Text& label = kit::AddText(text, "0", height * 0.55f, kit::colors::kAccent, true);
  label.SetAlignment(TextAlign::Left);
  label.SetShrinkToFit(true);  // any balance, -2147483648 included, stays inside the pill
  return {root, coin, label};
}

GameObject& MakeCoinBurst(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          GameObject& target, int coins) {
  GameObject& burst = kit::UiObject(parent, name, anchor, anchor, position, {10.f, 10.f});
  burst.AddComponent<CoinAnimation>();
  // A request for 0 still builds one coin, because only the coin named "last" refreshes the
  // balance.
  const int count = std::max(coins, 1);
  for (int i = 0; i < count; ++i) {
    const float angle = i * kGoldenAngle * std::numbers::pi_v<float> / 180.f;
    // The square root slows the growth outwards: coins 0, 1 and 9 lie 70, 118 and 214 units from
    // the centre.
    const float radius = kInnerRadius + kRadiusStep * std::sqrt(static_cast<float>(i));
    const Vec2 place{radius * std::cos(angle), radius * std::sin(angle)};
    const bool last = i == count - 1;
    GameObject& coin = kit::UiObject(burst, last ? "last" : "Coin" + std::to_string(i), {0.5f, 0.5f},
                                     {0.5f, 0.5f}, place, {kCoinSize, kCoinSize});
    kit::AddImage(coin, kit::colors::kAccent, "coin").SetRaycastTarget(false);
    // The coin's sequence reads both fields only after its hidden half second, so setting them
    // after adding the component is early enough.
    Coin_Script& script = coin.AddComponent<Coin_Script>();
    script.target = Ref<GameObject>(target);
    script.wait = i * kCoinGap;
  }
  return burst;
}

}  // namespace ss
