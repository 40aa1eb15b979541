/*
 * Slides a line's texture by a fixed step per frame, 1.8 a second at 60 frames.
 */
#include "game/player/Linerenderer_Controller.h"

#include "engine/core/GameObject.h"

namespace ss {

void Linerenderer_Controller::Start() {
  material = Ref<LineRenderer>(gameObject().GetComponent<LineRenderer>());
}

void Linerenderer_Controller::Update() {
  if (material) material->material.textureOffset += kStep;
}

}  // namespace ss
