#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

namespace ss {

/// Scrolls the texture of the path line on its own object, so that the pattern runs from the player
/// towards the destination.
class Linerenderer_Controller : public Component {
 public:
  /// Texture offset added every frame: a step per frame, not per second.
  static constexpr Vec2 kStep{-0.03f, 0.f};

  /// The line renderer of this object; its material is its own, so scrolling it touches only this line.
  Ref<LineRenderer> material;

  /// Takes the line renderer of the same object.
  void Start() override;
  /// Every frame: moves the texture offset by kStep.
  void Update() override;
};

}  // namespace ss
