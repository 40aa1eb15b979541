#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/Layers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace ss {

/// A guard's vision cone on the floor, display only: a fan of rays around the cone object's heading,
/// each cut where it meets an obstacle, rebuilt after every frame's updates while the fan shows in the
/// main camera's view of a drawn frame and the guard is within 45 units of the camera rig on the floor
/// plane. Other cones keep their last shape, in their own space, and are rebuilt on the frame they show.
class FieldOfView : public Component {
 public:
  /// The result of one ray.
  struct ViewCastInfo {
    bool hit;     // the ray met a collider of obstacleMask
    Vec3 point;   // world end of the ray: the hit point or the far end
    float dst;    // length up to point, units
    float angle;  // heading of the ray, degrees
    /// The four values in field order.
    ViewCastInfo(bool _hit, Vec3 _point, float _dst, float _angle)
        : hit(_hit), point(_point), dst(_dst), angle(_angle) {}
  };

  /// Cones farther than this from the camera rig, on the floor plane, are not redrawn (units).
  static constexpr float kRedrawDistance = 45.f;

  float viewRadius = 0.f;                       // length of every ray, units [limit: > 0]
  float viewAngle = 0.f;                        // opening of the cone, degrees [limit: 0..360]
  uint32_t obstacleMask = kDefaultRaycastMask;  // layers whose colliders stop a ray
  float meshResolution = 0.f;                   // rays per degree [limit: viewAngle × this rounds to >= 1]
  Ref<MeshFilter> viewMeshFilter;               // shows the cone mesh
  std::shared_ptr<Mesh> viewMesh;               // "View Mesh", made at start
  Ref<GameObject> camera;                       // the object named "MainCamera", found at start
  Vec3 po1{0.f};                                // the guard's position at height 0, this frame
  Vec3 po2{0.f};                                // the camera rig's position at height 0, this frame

  /// Rebuilds the cone: n = viewAngle × meshResolution rounded half to even, n + 1 rays, n triangles.
  void DrawFieldOfView();
  /// Casts one ray at world heading `globalAngle` (degrees), viewRadius long, against obstacleMask.
  ViewCastInfo ViewCast(float globalAngle);
  /// Whether the fan shows in the main camera's view of a drawn frame.
  bool Seen() const;
  /// The floor direction (sin a, 0, cos a) of a heading in degrees; a local one adds the cone's heading.
  Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal);

  /// Makes the mesh, hands it to viewMeshFilter and finds the camera rig.
  void Start() override;
  /// After all updates: redraws when the fan is Seen() and the guard within kRedrawDistance of the rig.
  void LateUpdate() override;

 private:
  // Every ray of the fan stays inside the square of viewRadius around the cone: the obstacles there are
  // gathered once per rebuild and each ray is tested against them only.
  void GatherObstacles();
  ViewCastInfo CastAmongObstacles(float globalAngle);

  std::vector<BodyId> obstacles_;
};

}  // namespace ss
