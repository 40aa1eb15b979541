#include "game/tutorial/AiPlayer_Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"

namespace ss {

namespace {

// The guard has arrived closer than this to its end point.
constexpr float kArrived = 0.1f;
// Well inside the arrival test: the guard template's own stopping distance would halt it short.
constexpr float kStoppingDistance = 0.02f;

}  // namespace

void AiPlayer_Tutorial::Start() {
  AiPlayer_NavMeshAgent = Ref<NavMeshAgent>(gameObject().GetComponent<NavMeshAgent>());
  if (gameObject().childCount() > 0)
    AiPlayer_Animator = Ref<Animator>(gameObject().child(0).GetComponent<Animator>());
  if (!AiPlayer_NavMeshAgent) return;
  AiPlayer_NavMeshAgent->SetSpeed(0.f);
  AiPlayer_NavMeshAgent->SetStoppingDistance(kStoppingDistance);
}

void AiPlayer_Tutorial::Update() {
  if (!GameController::Instance || !GameController::Instance->_gameStart) return;
  if (!_walk) {
    _walk = true;
    if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->SetDestination(targetPo);
    SetAiPlayer_Animation("walk");
  }
  // A dying guard keeps its death animation even when it fell at the end of its route.
  if (!dying_ && Distance(transform().position(), targetPo) < kArrived) {
    if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Stop();
    SetAiPlayer_Animation("idle");
  }
}

void AiPlayer_Tutorial::SetAiPlayer_Animation(const std::string& animation) {
  if (!AiPlayer_Animator) return;
  for (const char* name : {"idle", "walk", "run", "shoot", "die"}) AiPlayer_Animator->SetBool(name, false);
  AiPlayer_Animator->SetBool(animation, true);
}

void AiPlayer_Tutorial::Destroy_AiPlayer() {
  // Dies once: a second touch within its last second must not schedule a second removal.
  if (dying_) return;
  dying_ = true;
  if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Stop();
  const size_t n = gameObject().childCount();
  if (n > 0) gameObject().child(n - 1).SetActive(false);
  SetAiPlayer_Animation("die");
  Invoke("Destroy_AiPlayer_1", 1.0, [this] { Destroy_AiPlayer_1(); });
}

void AiPlayer_Tutorial::Destroy_AiPlayer_1() {
  if (LevelGenerator::Instance) {
    auto& list = LevelGenerator::Instance->AiPlayers;
    std::erase_if(list, [&](const Ref<GameObject>& g) { return g.get() == &gameObject(); });
  }
  gameObject().scene().Destroy(gameObject());
}

}  // namespace ss
