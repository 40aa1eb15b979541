#pragma once
#include "engine/core/Math.h"

namespace ss {

/// Where the frame is seen from: forward is rotation * +z, up is rotation * +y (left-handed view).
struct CameraView {
  /// World position (units).
  Vec3 position{0.f};
  /// World rotation.
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  /// Orthographic instead of perspective projection.
  bool orthographic = false;
  /// Vertical field of view in degrees, perspective only [limit: (0, 180)].
  float fieldOfView = 60.f;
  /// Half the visible height in units, orthographic only [limit: > 0].
  float orthographicSize = 5.f;
  /// Near clip distance in units [limit: > 0].
  float nearClip = 0.3f;
  /// Far clip distance in units [limit: > nearClip].
  float farClip = 1000.f;
};

/// A ray in world space with a unit direction.
struct ViewRay {
  /// Start point (units).
  Vec3 origin{0.f};
  /// Unit direction.
  Vec3 direction{0.f, 0.f, 1.f};
};

/// World-to-view matrix of a camera (view space: x right, y up, z forward).
Mat4 ViewMatrix(const CameraView& camera);
/// View-to-clip matrix for `aspect` = width / height [limit: > 0]; depth maps to OpenGL's [-1, 1].
Mat4 ProjectionMatrix(const CameraView& camera, float aspect);
/// Ray through a screen point in pixels from the top-left corner, starting on the near plane.
ViewRay ScreenPointToRay(const CameraView& camera, Vec2 pixel, glm::ivec2 screenSize);
/// Screen position of a world point: x, y in pixels from the top-left, z its depth along forward (units).
Vec3 WorldToScreenPoint(const CameraView& camera, Vec3 world, glm::ivec2 screenSize);

}  // namespace ss
