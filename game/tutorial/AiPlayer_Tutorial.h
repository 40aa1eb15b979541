#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/flow/TutorialRole.h"
#include "game/level/TutorialRoute.h"

namespace ss {

/// A tutorial guard: walks a scripted route to `targetPo` at the speed the tutorial player sets, waits
/// there, and dies when the tutorial player touches it.
class AiPlayer_Tutorial : public Component, public TutorialRole, public TutorialRoute {
 public:
  Vec3 targetPo{0.f};  // end of this guard's route
  Ref<NavMeshAgent> AiPlayer_NavMeshAgent;
  Ref<Animator> AiPlayer_Animator;
  bool _walk = false;  // the route has been started

  /// The tutorial player touched this guard: it stops, hides its last child, plays "die" and goes 1 s later;
  /// a dying guard ignores it.
  void Destroy_AiPlayer();
  /// Removes the guard from the generator's list and destroys it.
  void Destroy_AiPlayer_1();
  /// Sets the one animation bool named `animation`.
  void SetAiPlayer_Animation(const std::string& animation);
  /// Whether Destroy_AiPlayer has run.
  bool dying() const { return dying_; }

  /// The guard's controller handed over on a tutorial level: enables this part.
  void TakeOver() override { SetEnabled(true); }
  /// The generator placed this guard on a tutorial route ending at `end`.
  void SetRouteEnd(const Vec3& end) override { targetPo = end; }
  void Start() override;
  void Update() override;

 private:
  bool dying_ = false;
};

}  // namespace ss
