/*
 * Turns taps and trigger contacts into the player's attack, kills, hits and the end of a level.
 * OnTap sets the chase state that PlayerSteering follows each frame, and OnTriggerEnter sends a
 * guard contact to Kill and a bullet contact to Hit. Both then alert the guards through
 * ForEachGuard, and both set the game controller's _gameOver before reporting the result, which
 * makes OnTriggerEnter ignore later contacts.
 */
#include "game/player/PlayerController.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameController.h"
#include "game/flow/TutorialRole.h"
#include "game/guards/AiPlayerController.h"
#include "game/level/LevelGenerator.h"

namespace ss {

namespace {

// Calls `call(object, controller)` for every listed guard, in list order.
template <class Call>
void ForEachGuard(Call call) {
  // Without a level generator there is no guard list, and the alert quietly does nothing. Empty
  // references and objects without an AiPlayerController are skipped below.
  if (!LevelGenerator::Instance) return;
  // A copy: a call may change the list.
  const std::vector<Ref<GameObject>> guards = LevelGenerator::Instance->AiPlayers;
  for (const Ref<GameObject>& guard : guards)
    if (auto* controller = guard ? guard->GetComponent<AiPlayerController>() : nullptr)
      call(*guard, *controller);
}

}  // namespace

void PlayerController::Start() {
  if (IsTutorialLevel()) {
    SetEnabled(false);
    if (auto* tutorial = gameObject().GetComponent<TutorialRole>()) tutorial->TakeOver();
    return;
  }
  LookUpBody();
  CountGuards();
}

void PlayerController::OnTap(const RaycastHit& hit) {
  // Returns before the attack state is touched, so a tap on a wall leaves a running chase as it
  // was.
  if (hit.collider->CompareTag("wall")) return;
  if (hit.collider->CompareTag("Aiplayer")) {
    AttackGuard(hit.collider->gameObject());
    return;
  }
  _isAiPlayer = false;
  Aiplayer = nullptr;
  // Only x and z of the hit count: a tap on a surface 1.5 units up still sends the agent to height
  // 0.
  if (Player_NavMeshAgent) Player_NavMeshAgent->SetDestination({hit.point.x, 0.f, hit.point.z});
  if (TargetAim) TargetAim->SetActive(false);
}

void PlayerController::OnTriggerEnter(Collider& other) {
  if (!GameController::Instance || GameController::Instance->_gameOver) return;
  // Contacts still arrive after Start has disabled this component, so tutorial levels must be
  // ruled out here as well.
  if (IsTutorialLevel()) return;
  if (other.CompareTag("Aiplayer"))
    Kill(other);
  else if (other.CompareTag("bullet"))
    Hit(other);
}

void PlayerController::Kill(Collider& other) {
  GameObject& guard = other.gameObject();
  auto* controller = guard.GetComponent<AiPlayerController>();
  // The dying body stays a second; touching it again must not count another kill.
  if (controller && controller->_isDie) return;
  CountKill(guard);
  ShowDieEffect(other.transform().position());
  if (controller) controller->Destroy_AiPlayer();
  After_PlayerKill_AiPlayer1(guard.name());
  if (remainingAiPlayer <= 0) {
    GameController::Instance->_gameOver = true;
    HideLine();
    GameController::Instance->Level_Completed();
  }
}

void PlayerController::ShowDieEffect(const Vec3& at) {
  if (DieEffects.empty()) return;
  // The index is a public field and the list can change size, so it is brought back into range
  // before use.
  if (i < 0 || i >= static_cast<int>(DieEffects.size())) i = 0;
  if (const Ref<GameObject>& effect = DieEffects[static_cast<size_t>(i)]) {
    effect->transform().SetPosition(at);
    if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
  }
  // Wraps one early, so the last effect of the list is never used.
  if (++i >= static_cast<int>(DieEffects.size()) - 1) i = 0;
}

void PlayerController::Hit(Collider& bullet) {
  // Copied now because TakeBullet hands the bullet to the scene for destruction, and the name is
  // still needed for the alert.
  const std::string name = bullet.gameObject().name();
  TakeBullet(bullet);
  const float now = static_cast<float>(Time::time());
  // A burst of hits alerts the guards once.
  if (now - time > 1.f) After_AiPlayer_FireBullet1(name);
  // Moved by every hit, alerting or not, so the quiet second runs from the latest one: after a
  // long pause, hits at 5.0, 5.8 and 6.6 alert only at 5.0.
  time = now;
  if (playerHealth <= 0) {
    GameController::Instance->_gameOver = true;
    HideLine();
    gameObject().SetActive(false);
    After_PlayerDie();
    GameController::Instance->Level_Failed();
  }
}

void PlayerController::After_PlayerKill_AiPlayer1(const std::string& name) {
  ForEachGuard([&](GameObject& o, AiPlayerController& g) {
    if (o.name() != name) g.FastMovement_After_AiPlayerDie();
  });
}

void PlayerController::After_AiPlayer_FireBullet1(const std::string& name) {
  ForEachGuard([&](GameObject& o, AiPlayerController& g) {
    if (o.name() != name) g.FastMovement_After_FireBullet();
  });
}

void PlayerController::After_PlayerDie() {
  ForEachGuard([](GameObject&, AiPlayerController& g) { g.Normal_Movement_After_PlayerDie(); });
}

}  // namespace ss
