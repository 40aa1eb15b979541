/*
 * Copies the target's x and z each frame at a fixed height and adds to the spin. Deactivating its
 * own object ends the marking until PlayerSteering::AttackGuard activates it again with a new
 * target.
 */
#include "game/player/TargetAim.h"

#include "engine/core/Time.h"
#include "game/flow/GameController.h"

namespace ss {

void TargetAim::Update() {
  const bool over = GameController::Instance && GameController::Instance->_gameOver;
  if (!target || over) {
    gameObject().SetActive(false);
    return;
  }
  const Vec3 p = target->transform().position();
  po = {p.x, kHeight, p.z};
  transform().SetPosition(po);
  transform().SetLocalRotation(transform().localRotation() * AngleAxis(kSpin * Time::deltaTime(), kUp));
}

}  // namespace ss
