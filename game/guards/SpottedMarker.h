#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace ss {

/// Makes a guard's sight readable: while the guard has the player in sight (it fires) the "!" child
/// `Mark` shows over it, facing the camera, and the cone `Cone` takes the warning colour.
class SpottedMarker : public Component {
 public:
  static constexpr float kMarkHeight = 2.75f;  // the sign above the guard's feet, units
  static constexpr Vec4 kMarkColor{1.f, 0.84f, 0.1f, 1.f};
  static constexpr Vec4 kConeCalm{1.f, 0.95f, 0.55f, 0.42f};
  static constexpr Vec4 kConeWarning{1.f, 0.25f, 0.15f, 0.5f};

  Ref<GameObject> Mark;    // the "!" sign, hidden while the guard sees nothing
  Ref<MeshRenderer> Cone;  // the vision cone's renderer

  /// Whether the guard has the player in sight now.
  bool spotted() const;
  /// After every frame's updates: sign and cone follow the guard's sight; the sign faces the camera.
  void LateUpdate() override;
};

}  // namespace ss
