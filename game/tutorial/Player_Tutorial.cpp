/*
 * Runs the tutorial as a cycle of hint, tap, attack and kill. Set_True_Tutorial halts the guards
 * and shows the hint; a tap on a guard then hides it, starts the attack and sets the guards
 * walking. Trigger contacts end up in Kill, which starts the next hint or completes the level, or
 * in Hit, which can fail it.
 */
#include "game/tutorial/Player_Tutorial.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/tutorial/AiPlayer_Tutorial.h"

namespace ss {

namespace {

void SetActiveIfAny(const Ref<GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

}  // namespace

void Player_Tutorial::Start() {
  LookUpBody();
  CountGuards();
  StartSequence("Set_True_Tutorial", Set_True_Tutorial());
}

Sequence Player_Tutorial::Set_True_Tutorial() {
  co_await WaitForSeconds{1.0};
  Speed_Decrease();
  // Looked up after the wait, so a controller that went away during that second is noticed here.
  GameController* game = GameController::Instance.get();
  if (!game) co_return;
  SetActiveIfAny(game->TutorialPanel, true);
  SetActiveIfAny(game->RedSpot, true);
  if (!game->RedSpot || !LevelGenerator::Instance) co_return;
  for (const Ref<GameObject>& guard : LevelGenerator::Instance->AiPlayers) {
    if (!guard) continue;
    const Vec3 p = guard->transform().position();
    // Takes only x and z from the guard; the height is fixed at 2.6 whatever p.y is.
    game->RedSpot->transform().SetPosition({p.x, kRedSpotHeight, p.z});
    break;
  }
}

void Player_Tutorial::Speed_Increase() { SetGuardSpeed(kAttackGuardSpeed); }

void Player_Tutorial::Speed_Decrease() { SetGuardSpeed(0.f); }

void Player_Tutorial::SetGuardSpeed(float speed) {
  if (!LevelGenerator::Instance) return;
  for (const Ref<GameObject>& guard : LevelGenerator::Instance->AiPlayers)
    if (auto* agent = guard ? guard->GetComponent<NavMeshAgent>() : nullptr) agent->SetSpeed(speed);
}

bool Player_Tutorial::AcceptsTaps() const {
  const GameController* game = GameController::Instance.get();
  return game && game->TutorialPanel && game->TutorialPanel->activeInHierarchy();
}

void Player_Tutorial::OnTap(const RaycastHit& hit) {
  if (!hit.collider->CompareTag("Aiplayer")) return;
  AttackGuard(hit.collider->gameObject());
  Speed_Increase();
  // Used without a null test: OnTap counts on AcceptsTaps having approved the tap, which requires
  // both the controller and its panel.
  GameController* game = GameController::Instance.get();
  SetActiveIfAny(game->TutorialPanel, false);
  SetActiveIfAny(game->RedSpot, false);
}

void Player_Tutorial::OnTriggerEnter(Collider& other) {
  if (!GameController::Instance || GameController::Instance->_gameOver) return;
  if (!IsTutorialLevel()) return;
  if (other.CompareTag("Aiplayer"))
    Kill(other);
  else if (other.CompareTag("bullet"))
    Hit(other);
}

void Player_Tutorial::Kill(Collider& other) {
  auto* guard = other.gameObject().GetComponent<AiPlayer_Tutorial>();
  // The dying body stays a second; touching it again must not count another kill.
  if (guard && guard->dying()) return;
  CountKill(other.gameObject());
  if (guard) guard->Destroy_AiPlayer();
  if (remainingAiPlayer <= 0) {
    // Set before the level is completed, because OnTriggerEnter ignores contacts once it is true;
    // a bullet arriving after the last kill then cannot fail a won level.
    GameController::Instance->_gameOver = true;
    HideLine();
    GameController::Instance->Level_Completed();
    return;
  }
  StartSequence("Set_True_Tutorial", Set_True_Tutorial());
}

void Player_Tutorial::Hit(Collider& bullet) {
  TakeBullet(bullet);
  if (playerHealth > 0) return;
  GameController::Instance->_gameOver = true;
  HideLine();
  gameObject().SetActive(false);
  GameController::Instance->Level_Failed();
}

}  // namespace ss
