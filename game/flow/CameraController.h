#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ss {

/// Moves the camera rig "MainCamera" by the floor movement of the followed point (the first child of
/// this object) and keeps the rig inside a box derived from the arena's boundaries. The rig's height and
/// rotation are never touched. Starts only after the level generator has read the boundaries.
class CameraController : public Component {
 public:
  /// Rig margin inside the left and right boundaries, units.
  static constexpr float kSideMargin = 5.f;
  /// Lowest rig z, units (a constant, not a boundary).
  static constexpr float kMinZ = 2.f;
  /// Rig margin below the top boundary, units.
  static constexpr float kTopMargin = 20.f;

  Ref<GameObject> follow_transform;  // the followed point: this object's first child
  Ref<GameObject> camera_transform;  // the rig, found by its name "MainCamera"
  Vec3 target_po1{0.f};              // the followed point on the floor in the previous frame
  Vec3 target_po2{0.f};              // the followed point on the floor in this frame
  Vec3 po_diff{0.f};                 // target_po2 - target_po1
  float min_x = 0.f, max_x = 0.f;    // allowed range of the rig's x
  float min_z = 0.f, max_z = 0.f;    // allowed range of the rig's z

  /// Finds the rig and the followed point, and derives the box from the level generator's boundaries.
  void Start() override;
  /// Every frame: moves the rig by the point's floor movement since the previous frame.
  void Update() override;
  /// After every frame's updates: clamps the rig's x and z into the box.
  void LateUpdate() override;

 private:
  Vec3 FollowedOnFloor() const;
};

}  // namespace ss
