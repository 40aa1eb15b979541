#include "game/player/Coin_Script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"
#include "game/flow/CoinTextOwner.h"
#include "game/player/CounterPop.h"
#include "game/shell/SoundManager.h"

namespace ss {
namespace {

// Spread and flight both ease towards the curves' point at this rate per second.
constexpr float kFollowRate = 10.f;
// The flight dips this far below its start (canvas units), at kDipTime along the curves.
constexpr float kDip = 200.f;
constexpr float kDipTime = 0.7f;
constexpr float kFlightTime = 1.3f;
constexpr float kSpreadTime = 0.01f;
constexpr double kHiddenSeconds = 0.5;

float ScaleOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (const Canvas* canvas = p->GetComponent<Canvas>()) return canvas->scaleFactor();
  return 1.f;
}

}  // namespace

Vec2 Coin_Script::UiPosition(const GameObject& o) {
  const Rect r = ui::FrameOf(o).rect;
  const UiRect* rect = o.GetComponent<UiRect>();
  const Vec2 pivot = rect ? rect->pivot() : Vec2{0.5f};
  const float scale = ScaleOf(o);
  return scale > 0.f ? (r.min + r.size() * pivot) / scale : Vec2{0.f};
}

void Coin_Script::SetUiPosition(GameObject& o, Vec2 p) {
  if (UiRect* rect = o.GetComponent<UiRect>()) rect->SetScreenPosition(p * ScaleOf(o));
}

void Coin_Script::Awake() {
  if (const Image* image = gameObject().GetComponent<Image>()) look_ = image->color();
}

void Coin_Script::SetAlpha(float a) {
  // Sprites are white masks here: the colour set in the scene is the coin's own, untinted look.
  if (Image* image = gameObject().GetComponent<Image>()) image->SetColor({look_.r, look_.g, look_.b, a});
}

void Coin_Script::OnEnable() {
  time = 0.f;
  time1 = 0.f;
  startPo = UiPosition(gameObject());
  x = startPo.x;
  y = startPo.y;
  if (GameObject* centre = gameObject().parent()) SetUiPosition(gameObject(), UiPosition(*centre));
  SetAlpha(0.f);
  flying_ = true;
  StartSequence("Mov", Mov());
}

void Coin_Script::OnDisable() {
  if (!flying_) return;
  // Cut off (the shop closed, the burst restarted): the coin keeps its place for the next burst, and
  // the counters, whose number only the landing of "last" would change, show the balance now.
  flying_ = false;
  SetUiPosition(gameObject(), startPo);
  if (gameObject().name() == "last") ShowBalance(gameObject().scene());
}

void Coin_Script::ShowBalance(const Scene& scene) {
  if (auto* owner = scene.FindObjectOfType<CoinTextOwner>(true)) owner->Set_Coin_Text();
}

bool Coin_Script::Follow(float distance) {
  time1 += Time::deltaTime();
  const Vec2 goal{curve.Evaluate(time1), curve1.Evaluate(time1)};
  const Vec2 now = UiPosition(gameObject());
  // At 60 frames per second a step closes a sixth of the gap, so 120 units become 100. The cap at
  // 1 keeps a frame longer than 0.1 s from overshooting.
  const Vec2 next = glm::mix(now, goal, std::min(kFollowRate * Time::deltaTime(), 1.f));
  SetUiPosition(gameObject(), next);
  return std::abs(next.x - goal.x) < distance && std::abs(next.y - goal.y) < distance;
}

Sequence Coin_Script::Mov() {
  co_await WaitForSeconds{kHiddenSeconds};
  SetAlpha(1.f);
  const Vec2 centre = gameObject().parent() ? UiPosition(*gameObject().parent()) : startPo;
  curve = ValueCurve{{0.f, centre.x}, {kSpreadTime, x}};
  curve1 = ValueCurve{{0.f, centre.y}, {kSpreadTime, y}};
  // The coin is already visible at the centre here, so it leaves 0.5 s plus `wait` after being
  // shown.
  while (time < wait) {
    time += Time::deltaTime();
    co_await NextFrame{};
  }
  co_await NextFrame{};
  while (!Follow(kSpreadArrival)) co_await NextFrame{};
  StartSequence("Mov1", Mov1());
}

Sequence Coin_Script::Mov1() {
  // The target's position is read once, at take-off. Without a target, x and y still hold the
  // coin's own place and it returns there.
  if (target) {
    const Vec2 goal = UiPosition(*target);
    x = goal.x;
    y = goal.y;
  }
  const Vec2 from = UiPosition(gameObject());
  curve = ValueCurve{{0.f, from.x}, {kFlightTime, x}};
  curve1 = ValueCurve{{0.f, from.y}, {kDipTime, from.y - kDip}, {kFlightTime, y}};
  co_await NextFrame{};
  while (!Follow(kLandingDistance)) co_await NextFrame{};
  Land();
}

void Coin_Script::Land() {
  if (SoundManager* sound = SoundManager::Instance.get()) {
    AudioSource* chime = sound->Audio_Sources.size() > 3 ? sound->Audio_Sources[3].get() : nullptr;
    if (chime && !chime->isPlaying()) sound->Play_Sound(3, sound->Coin);
  }
  if (gameObject().name() == "last") {
    GameObject* counter = target ? target->parent() : nullptr;
    if (CounterPop* pop = counter ? counter->GetComponent<CounterPop>() : nullptr) {
      pop->SetEnabled(false);
      pop->SetEnabled(true);
    }
    ShowBalance(gameObject().scene());
  }
  flying_ = false;
  gameObject().SetActive(false);
  SetUiPosition(gameObject(), startPo);
}

}  // namespace ss
