/*
 * Derives the sign and the cone colour afresh each frame from the guard's state, so nothing needs
 * resetting when sight is lost.
 */
#include "game/guards/SpottedMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/guards/AiPlayerController.h"

namespace ss {

bool SpottedMarker::spotted() const {
  const auto* guard = gameObject().GetComponent<AiPlayerController>();
  return guard && guard->_isFiring && !guard->_isDie;
}

void SpottedMarker::LateUpdate() {
  const bool seen = spotted();
  if (Cone) Cone->material.color = seen ? kConeWarning : kConeCalm;
  if (!Mark) return;
  Mark->SetActive(seen);
  // Without a main camera the sign keeps its last rotation.
  if (const Camera* camera = seen ? Camera::Main() : nullptr)
    Mark->transform().SetRotation(camera->transform().rotation());
}

}  // namespace ss
