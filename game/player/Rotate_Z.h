#pragma once
#include "engine/core/Component.h"

namespace ss {

/// Spins its object about the object's own forward axis; placed on scene objects that turn for show.
class Rotate_Z : public Component {
 public:
  float speed = 0.f;  // degrees per second; positive turns an element facing the camera clockwise on screen

  /// Every frame: turns by -speed x frame time about the own forward axis.
  void Update() override;
};

}  // namespace ss
