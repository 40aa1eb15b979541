#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace ss {

/// A keyboard-and-mouse mover for trying things out: faces the point under the pointer and moves along
/// the "Horizontal" and "Vertical" axes at moveSpeed. Nothing in the game uses it.
class Controller : public Component {
 public:
  float moveSpeed = 6.f;   // units/s
  Ref<Camera> viewCamera;  // the main camera, found at start
  Vec3 velocity{0.f};      // units/s, set every frame

  /// Finds the main camera.
  void Start() override;
  /// Turns to the pointer's world point and takes the axes into velocity.
  void Update() override;
  /// Moves by velocity × the fixed step.
  void FixedUpdate() override;
};

}  // namespace ss
