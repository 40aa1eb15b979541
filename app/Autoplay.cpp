#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "game/flow/GameController.h"
#include "game/flow/PanelChildren.h"
#include "game/flow/PlayFraming.h"
#include "game/guards/AiPlayerController.h"
#include "game/home/DailyReward.h"
#include "game/level/LevelGenerator.h"
#include "game/scenes/GuardTemplate.h"

namespace ss {
namespace {

// Kept between the bot and a guard's detection volume: the guard may turn while the bot walks.
constexpr float kSightMargin = 1.f;
// Closer than this the bot rushes a guard that sees it instead of hiding: within a strike of it. From
// farther off, on the alert levels above 30, the fire on the way costs more hits than hiding does.
constexpr float kRushDistance = 3.f;
// From this close a strike is quicker than the guard's aim.
constexpr float kStrikeDistance = 3.5f;
// Frames between taps: a person does not tap every frame.
constexpr int kTapInterval = 6;
// After waiting this long for a safe target the bot goes for the nearest one anyway.
constexpr int kPatienceFrames = 250;
// Game seconds a plan gets to make a kill: sneaking gets longer, as it waits for guards to turn.
constexpr double kSneakSeconds = 30.0, kPlanSeconds = 15.0;
// Standing within this distance for this many game seconds is no progress either.
constexpr float kMovedDistance = 1.f;
constexpr double kStillSeconds = 10.0;

AiPlayerController* Guard(const GameObject* g) { return g ? g->GetComponent<AiPlayerController>() : nullptr; }

bool Alive(GameObject* g) {
  AiPlayerController* c = Guard(g);
  return g && g->activeInHierarchy() && !g->destroyed() && (!c || !c->_isDie);
}

bool FadedIn(GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return false;
  const CanvasGroup* group = panel->GetComponent<CanvasGroup>();
  return !group || group->alpha() >= 1.f;
}

Vec3 Flat(Vec3 p) { return {p.x, 0.f, p.z}; }

}  // namespace

std::vector<Autoplay::LevelResult> Autoplay::Run(int lastLevel, int maxFrames, std::ostream* out) {
  lastLevel_ = lastLevel;
  out_ = out;
  for (int frame = 0; frame < maxFrames && !done_ && !engine_.quitRequested(); ++frame) {
    Think();
    engine_.StepFrame();
  }
  return results_;
}

void Autoplay::Think() {
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  Scene* scene = SceneManager::ActiveOrNull();
  if (!scene) return;
  if (scene->name() == "HomeScene") {
    OnHomeScene(*scene);
    cooldown_ = 30;
  } else if (scene->name() == "PlayScene") {
    OnPlayScene();
  }
}

void Autoplay::OnHomeScene(Scene& scene) {
  // The daily bonus comes first: claim it once, then wait for its panel to close.
  GameObject* reward = scene.Find("RewardPanel");
  if (reward && reward->activeInHierarchy()) {
    const DailyReward* daily = scene.FindObjectOfType<DailyReward>();
    GameObject* claim = scene.Find("Claim_Reward");
    if (claim && daily && !daily->_Claimed) TapUi(*claim);
    return;
  }
  if (GameObject* play = scene.Find("StartGame")) TapUi(*play);
}

void Autoplay::OnPlayScene() {
  GameController* gc = GameController::Instance.get();
  LevelGenerator* lg = LevelGenerator::Instance.get();
  if (!gc || !lg || !gc->_gameStart) return;
  if (!inLevel_) {
    inLevel_ = true;
    current_ = {lg->curentLevel, static_cast<int>(lg->AiPlayers.size()), false, 1, 0.0};
    levelStart_ = Time::time();
    guardsLeft_ = lg->AiPlayers.size();
    target_ = nullptr;
    givenUp_.clear();
    ChangePlan(Plan::Sneak);
  }
  if (PressPanelButtons()) return;
  if (gc->_gameOver || !lg->Player || !lg->Player->activeInHierarchy()) return;
  if (gc->TutorialPanel && gc->TutorialPanel->activeInHierarchy()) {
    for (const Ref<GameObject>& g : lg->AiPlayers)
      if (Alive(g.get())) {
        TapWorld(g->transform().position() + Vec3(0.f, 1.f, 0.f));
        break;
      }
    return;
  }
  Fight();
}

bool Autoplay::PressPanelButtons() {
  GameController& gc = *GameController::Instance;
  if (FadedIn(gc.RatePanel.get())) {
    TapUi(gc.RatePanel->child(PanelChildren::kRateLaterButton));
    cooldown_ = 30;
    return true;
  }
  if (FadedIn(gc.GameCompletePanel.get())) {
    FinishLevel(true);
    if (!done_) TapUi(gc.GameCompletePanel->child(PanelChildren::kCompleteNextButton));
    cooldown_ = 60;
    return true;
  }
  if (FadedIn(gc.GameFailPanel.get())) {
    ++current_.attempts;
    ChangePlan(Plan::Sneak);  // the last plan got the bot shot: back to the careful one
    TapUi(gc.GameFailPanel->child(PanelChildren::kFailContinueButton));
    target_ = nullptr;
    cooldown_ = 30;  // the tap lands in the next frame; the panel is still up until then
    return true;
  }
  return false;
}

Autoplay::Watcher Autoplay::WatcherOf(GameObject& guard) {
  const AiPlayerController* c = Guard(&guard);
  const Vec3 at = guard.transform().position();
  const Vec3 eye{at.x, 1.f, at.z};
  return {&guard, at, eye, eye + GuardSight::kAhead * Normalized(Flat(guard.transform().forward())),
          c && c->_isFiring};
}

void Autoplay::LookAtGuards() {
  watchers_.clear();
  for (const Ref<GameObject>& g : LevelGenerator::Instance->AiPlayers)
    if (Alive(g.get())) watchers_.push_back(WatcherOf(*g));
}

const Autoplay::Watcher* Autoplay::WatcherFor(const GameObject* guard) const {
  const auto it =
      std::find_if(watchers_.begin(), watchers_.end(), [&](const Watcher& w) { return w.guard == guard; });
  return it == watchers_.end() ? nullptr : &*it;
}

bool Autoplay::Sees(const Watcher& w, const Vec3& point, float margin) const {
  // A guard that fires keeps firing, however far, until a wall stands in between.
  if (!w.firing && Distance(w.centre, Vec3(point.x, 1.f, point.z)) > GuardSight::kRadius + margin)
    return false;
  return !WallBetween(w.eye, point);
}

bool Autoplay::WallBetween(const Vec3& from, const Vec3& point) const {
  const Vec3 a{from.x, 1.f, from.z}, b{point.x, 1.f, point.z};
  const float d = Distance(a, b);
  if (d < 1e-3f) return false;
  const auto hit = Physics::Raycast(a, (b - a) / d, d);
  return hit && hit->collider->CompareTag("wall");
}

bool Autoplay::Exposed(const Vec3& point, const GameObject* except) const {
  return std::any_of(watchers_.begin(), watchers_.end(),
                     [&](const Watcher& w) { return w.guard != except && Sees(w, point, kSightMargin); });
}

std::optional<Vec3> Autoplay::CoverFrom(const Vec3& me) const {
  const NavMesh& mesh = NavSystem::Mesh();
  std::optional<Vec3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (float r : {2.5f, 4.f, 6.f, 8.f})
    for (int k = 0; k < 16; ++k) {
      const Vec3 probe = me + r * DirectionOfHeading(22.5f * k);
      const auto onMesh = mesh.NearestPoint(probe, {0.5f, 2.f, 0.5f});
      if (!onMesh) continue;
      // Distance first: the sight test casts rays, and a farther spot would lose anyway.
      const float d = Distance(me, *onMesh);
      if (!(d < bestDistance) || Exposed(*onMesh, nullptr)) continue;
      bestDistance = d;
      best = Flat(*onMesh);
    }
  return best;
}

void Autoplay::ChangePlan(Plan plan) {
  plan_ = plan;
  planStart_ = stillSince_ = Time::time();
}

void Autoplay::WatchProgress(const Vec3& me) {
  const size_t alive = LevelGenerator::Instance->AiPlayers.size();
  if (alive != guardsLeft_) {
    guardsLeft_ = alive;
    givenUp_.clear();
    ChangePlan(Plan::Sneak);
  }
  const double now = Time::time();
  if (Distance(Flat(me), stillAt_) > kMovedDistance) {
    stillAt_ = Flat(me);
    stillSince_ = now;
  }
  const bool planOver = now - planStart_ > (plan_ == Plan::Sneak ? kSneakSeconds : kPlanSeconds);
  if (!planOver && now - stillSince_ <= kStillSeconds) return;
  // Rushing did not get the target either: it is out of reach for now, so try the others.
  if (plan_ == Plan::Rush && target_) givenUp_.push_back(target_);
  ChangePlan(plan_ == Plan::Sneak ? Plan::Strike : Plan::Rush);
}

bool Autoplay::GivenUp(const GameObject* guard) const {
  return std::any_of(givenUp_.begin(), givenUp_.end(), [&](const Ref<GameObject>& g) { return g == guard; });
}

GameObject* Autoplay::ChooseTarget(const Vec3& me) {
  if (std::all_of(watchers_.begin(), watchers_.end(), [&](const Watcher& w) { return GivenUp(w.guard); }))
    givenUp_.clear();
  GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Watcher& w : watchers_) {
    if (GivenUp(w.guard)) continue;
    // A guard is worth going for when no other guard watches the place where it stands.
    const bool covered = !Exposed(w.at, w.guard);
    const float score = Distance(Flat(me), Flat(w.at)) + (covered ? 0.f : 40.f);
    if (score < bestScore) {
      bestScore = score;
      best = w.guard;
    }
  }
  return best;
}

void Autoplay::Fight() {
  // Nothing moves while the bot thinks: each guard is looked at once, not once a probe.
  LookAtGuards();
  Engage(LevelGenerator::Instance->Player->transform().position());
  watchers_.clear();
}

void Autoplay::Engage(const Vec3& me) {
  cooldown_ = kTapInterval;
  WatchProgress(me);
  // Somebody has the bot in its detection volume: rush a near one, hide from a far one. A rush
  // minds neither.
  GameObject* threat = nullptr;
  float threatDistance = std::numeric_limits<float>::max();
  for (const Watcher& w : watchers_) {
    if (plan_ == Plan::Rush || !Sees(w, me, 0.f)) continue;
    const float d = Distance(Flat(me), Flat(w.at));
    if (d < threatDistance) {
      threatDistance = d;
      threat = w.guard;
    }
  }
  if (threat && threatDistance > kRushDistance) {
    if (const auto cover = CoverFrom(me)) {
      TapWorld(*cover);
      target_ = nullptr;
      return;
    }
    // Nowhere to hide: going for it is better than standing in its sight.
  }
  GameObject* target = threat ? threat : ChooseTarget(me);
  if (!target) return;
  const Vec3 at = target->transform().position();
  if (!threat && plan_ == Plan::Sneak && Distance(Flat(me), Flat(at)) > kStrikeDistance) {
    // Creep up to a spot the target cannot see, then strike from there.
    if (const auto spot = ApproachPoint(*target, me)) {
      if (Distance(Flat(me), *spot) > 0.8f) {
        TapWorld(*spot);
        target_ = nullptr;
        return;
      }
    } else if (!FacingAway(*target, me) && waited_ < kPatienceFrames) {
      ++waited_;
      return;
    }
  }
  waited_ = 0;
  if (target_.get() != target || Time::frameCount() % 25 == 0) TapWorld(at + Vec3(0.f, 1.f, 0.f));
  target_ = target;
}

std::optional<Vec3> Autoplay::ApproachPoint(GameObject& target, const Vec3& me) const {
  const NavMesh& mesh = NavSystem::Mesh();
  const Watcher* known = WatcherFor(&target);
  const Watcher seen = known ? *known : WatcherOf(target);
  const Vec3 at = seen.at;
  std::optional<Vec3> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (float r : {2.f, 3.f, 4.f})
    for (int k = 0; k < 16; ++k) {
      const auto spot = mesh.NearestPoint(at + r * DirectionOfHeading(22.5f * k), {0.4f, 2.f, 0.4f});
      if (!spot) continue;
      const float d = Distance(Flat(me), Flat(*spot));
      if (!(d < bestDistance) || Sees(seen, *spot, kSightMargin) || Exposed(*spot, &target)) continue;
      bestDistance = d;
      best = Flat(*spot);
    }
  return best;
}

bool Autoplay::FacingAway(const GameObject& guard, const Vec3& me) const {
  const Vec3 toMe = Normalized(Flat(me) - Flat(guard.transform().position()));
  return glm::dot(Flat(guard.transform().forward()), toMe) < -0.3f;
}

void Autoplay::TapWorld(const Vec3& world) {
  const Camera* cam = Camera::Main();
  if (!cam) return;
  const Vec3 p = cam->WorldToScreenPoint(world);
  const Vec2 screen = Input::screenSize();
  const Rect area = PlayFraming::PlayArea(screen);
  // A target off the arena's part of the screen is approached by tapping towards it; a point under a
  // button moves down off it.
  Vec2 tap{std::clamp(p.x, area.min.x + 20.f, area.max.x - 20.f),
           std::clamp(p.y, area.min.y + 20.f, area.max.y - 20.f)};
  const EventSystem* events = EventSystem::Current();
  for (int tries = 0; events && events->RaycastAt(tap) && tries < 20; ++tries) tap.y -= screen.y * 0.03f;
  engine_.Tap(tap);
}

void Autoplay::TapUi(GameObject& button) {
  if (const UiRect* rect = button.GetComponent<UiRect>()) engine_.Tap(rect->ScreenRect().center());
}

void Autoplay::FinishLevel(bool won) {
  if (!inLevel_) return;
  inLevel_ = false;
  current_.won = won;
  current_.gameSeconds = Time::time() - levelStart_;
  results_.push_back(current_);
  if (out_)
    *out_ << "level " << current_.level << ": " << current_.guards << " guards, " << (won ? "won" : "lost")
          << ", " << current_.attempts << (current_.attempts == 1 ? " attempt, " : " attempts, ")
          << std::fixed << std::setprecision(1) << current_.gameSeconds << " s" << std::endl;
  if (lastLevel_ != kNoLastLevel && current_.level >= lastLevel_) done_ = true;
}

}  // namespace ss
