/*
 * Feeds the wall flags that the parent guard's patrol reads when it picks a turning direction.
 */
#include "game/guards/AIRayCast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/guards/AiPlayerController.h"

namespace ss {

void AIRayCast::Start() {
  GameObject* parent = gameObject().parent();
  aicontroller = Ref<AiPlayerController>(parent ? parent->GetComponent<AiPlayerController>() : nullptr);
}

void AIRayCast::Update() {
  if (!aicontroller) return;
  // Written on every update, misses included, so a flag clears once the wall is out of reach.
  const bool hit = Physics::Raycast(transform().position(), transform().forward(), kReach).has_value();
  (direction == right ? aicontroller->_rightDetect : aicontroller->_leftDetect) = hit;
}

}  // namespace ss
