/*
 * Runs the shared frame of a player object: a tap becomes a camera ray and goes to the derived
 * OnTap, then the path, its line, the animator's speed and the health bar are refreshed.
 * AttackGuard stores the chased guard, FollowPath re-aims the agent at it and fills pathPoint, and
 * DrawLine copies those points to the line, so that order must stay. OnEnable resets position,
 * health and line for each activation. The agent, line, marker, bar and feedback references may be
 * empty; the step that needs one is then skipped.
 */
#include "game/player/PlayerSteering.h"

#include <limits>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameController.h"
#include "game/guards/AiPlayerController.h"
#include "game/player/TargetAim.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"

namespace ss {

namespace {

Vec3 OnFloor(const Vec3& p) { return {p.x, 0.f, p.z}; }

bool ActiveIn(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

// The last tutorial level counts too: the comparison includes totalTutorialLevel itself.
bool PlayerSteering::IsTutorialLevel() {
  return Global_Variable::CurrentLevel() <= GameController::totalTutorialLevel;
}

void PlayerSteering::LookUpBody() {
  Player_NavMeshAgent = Ref<NavMeshAgent>(gameObject().GetComponent<NavMeshAgent>());
  if (gameObject().childCount() > 0)
    Player_Animator = Ref<Animator>(gameObject().child(0).GetComponent<Animator>());
}

void PlayerSteering::CountGuards() {
  // Disabled guard controllers count too: the tutorial guards carry one each.
  const auto guards = gameObject().scene().FindObjectsOfType<AiPlayerController>();
  // When the scene holds no guard controllers, both totals keep the values they had and the
  // counter shows those.
  if (!guards.empty()) totalAiPlayer = remainingAiPlayer = static_cast<int>(guards.size());
  WriteCounter();
}

void PlayerSteering::WriteCounter() const {
  if (GameController::Instance && GameController::Instance->Remaining_Aiplayer_Txt)
    GameController::Instance->Remaining_Aiplayer_Txt->SetText(std::to_string(remainingAiPlayer) + " / " +
                                                              std::to_string(totalAiPlayer));
}

// Takes one off at every call without checking the guard, so the caller must make sure a guard is
// counted once.
void PlayerSteering::CountKill(GameObject& guard) {
  --remainingAiPlayer;
  WriteCounter();
  if (Feedback) Feedback->Kill(guard);
  if (SoundManager* sound = SoundManager::Instance.get()) {
    sound->Play_Sound(2, sound->Coins);
    sound->Play_Sound(3, sound->Die);
  }
}

void PlayerSteering::OnEnable() {
  transform().SetPosition(kStart);
  playerHealth = kHealth;
  deduction = kDeduction;
  if (GameObject* fill = Fill()) fill->transform().SetLocalScale(Vec3(1.f));
  // Set after the move to kStart; otherwise the jump back would reach the animator as one huge
  // step in the next frame.
  playerPo1 = playerPo2 = transform().position();
  if (lineRenderer) {
    lineRenderer->SetPositionCount(0);
    lineRenderer->gameObject().SetActive(true);
  }
}

void PlayerSteering::Update() {
  GameController* game = GameController::Instance.get();
  if (!game || !game->_gameStart) return;
  if (Input::GetPointerDown() && !ActiveIn(game->GameCompletePanel) && AcceptsTaps()) {
    // A press on the interface belongs to the interface: the whole frame is left alone.
    EventSystem* events = EventSystem::Current();
    if (events && events->currentSelectedGameObject()) return;
    if (const auto hit = TapRay()) OnTap(*hit);
  }
  FollowPath();
  DrawLine();
  FeedSpeed();
  TurnHealthBar();
}

std::optional<RaycastHit> PlayerSteering::TapRay() const {
  const Camera* camera = Camera::Main();
  if (!camera) return std::nullopt;
  const ViewRay ray = camera->ScreenPointToRay(Input::pointerPosition());
  // Guards' tap targets are larger than their bodies and seen by this ray only.
  return Physics::Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                          kPickRaycastMask);
}

void PlayerSteering::AttackGuard(GameObject& guard) {
  _isAiPlayer = true;
  // The guard is remembered as well as walked to, since FollowPath needs it to keep up when the
  // guard moves.
  Aiplayer = Ref<GameObject>(guard);
  if (Player_NavMeshAgent) Player_NavMeshAgent->SetDestination(OnFloor(guard.transform().position()));
  if (TargetAim) {
    TargetAim->SetActive(true);
    // The member TargetAim hides the class of the same name here, hence the ss:: in front of the
    // type.
    if (auto* aim = TargetAim->GetComponent<ss::TargetAim>()) aim->target = Ref<GameObject>(guard);
  }
}

void PlayerSteering::FollowPath() {
  if (!Player_NavMeshAgent) return;
  if (_isAiPlayer && Aiplayer) Player_NavMeshAgent->SetDestination(OnFloor(Aiplayer->transform().position()));
  // The corners are copied, so the trimming in SetPoint shortens the drawn line and not the route
  // the agent walks.
  pathPoint = Player_NavMeshAgent->pathCorners();
  if (_isAiPlayer) SetPoint();
}

void PlayerSteering::DrawLine() {
  if (!lineRenderer) return;
  lineRenderer->SetPositionCount(static_cast<int>(pathPoint.size()));
  for (size_t k = 0; k < pathPoint.size(); ++k) lineRenderer->SetPosition(static_cast<int>(k), pathPoint[k]);
}

void PlayerSteering::FeedSpeed() {
  playerPo1 = transform().position();
  // Depends on the frame rate: walking 3 units per second gives 0.05 at 60 frames per second and
  // 0.1 at 30. Animator thresholds on "speed" have to be read as units per frame.
  playerPoDiff = Distance(playerPo1, playerPo2);
  if (Player_Animator) Player_Animator->SetFloat("speed", playerPoDiff);
  playerPo2 = playerPo1;
}

void PlayerSteering::TurnHealthBar() {
  if (Health_Bar) Health_Bar->transform().SetRotation(Euler(0.f, -transform().rotation().y, 0.f));
}

// Works on pathPoint in place. With corners at z = 0, 5 and 5.5 on a straight line, the last
// segment is 0.5 long, so its end is dropped; two points remain, and the last is pulled from 5
// back to 4.
void PlayerSteering::SetPoint() {
  // Reads the last two points, so each use below checks the size first.
  const auto lastSegment = [this] {
    const size_t n = pathPoint.size();
    return Distance(pathPoint[n - 1], pathPoint[n - 2]);
  };
  if (pathPoint.size() <= 1) {
    pathPoint.clear();
    return;
  }
  if (pathPoint.size() >= 3 && lastSegment() < 1.f) {
    pathPoint.pop_back();
    // Two short segments at the end: the guard is close and the line already ends short of it.
    if (pathPoint.size() >= 3 && lastSegment() < 1.f) {
      pathPoint.pop_back();
      return;
    }
  }
  // At least two points are left here, because a point is dropped only from a list of three or
  // more.
  const size_t n = pathPoint.size();
  pathPoint[n - 1] -= Normalized(pathPoint[n - 1] - pathPoint[n - 2]);
}

void PlayerSteering::TakeBullet(Collider& bullet) {
  --playerHealth;
  // Eight hits of 0.125 take the fill's x scale from 1 to exactly 0, in step with playerHealth.
  // Changing kHealth or kDeduction alone would part the bar from the health.
  if (GameObject* fill = Fill())
    fill->transform().SetLocalScale(fill->transform().localScale() - Vec3(deduction, 0.f, 0.f));
  const Vec3 hitAt = bullet.transform().position();
  if (BloodParticle) {
    const Vec3 me = transform().position();
    Transform& blood = BloodParticle->transform();
    // The effect sits on the player's own axis at the bullet's height. It must be placed before it
    // is turned, as the direction to the hit is measured from its new position.
    blood.SetPosition({me.x, hitAt.y, me.z});
    blood.SetRotation(LookRotation(hitAt - blood.position()));
    BloodParticle->Play();
  }
  // Comes after the bullet's position has been read for the blood.
  bullet.gameObject().scene().Destroy(bullet.gameObject());
  if (Feedback) Feedback->Hit(Health_Bar.get());
}

void PlayerSteering::HideLine() {
  if (lineRenderer) lineRenderer->gameObject().SetActive(false);
}

// Walks from the bar to its frame to the fill and gives null when a level is absent, so callers
// test the result.
GameObject* PlayerSteering::Fill() const {
  if (!Health_Bar || Health_Bar->childCount() == 0) return nullptr;
  GameObject& frame = Health_Bar->child(0);
  return frame.childCount() > 0 ? &frame.child(0) : nullptr;
}

}  // namespace ss
