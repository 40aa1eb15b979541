#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace ss {

/// A camera on its object's transform; the first active one in scene order draws.
class Camera : public Component {
 public:
  /// Orthographic instead of perspective.
  bool orthographic = false;
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.f;
  /// Half the visible height in units (orthographic).
  float orthographicSize = 10.f;
  /// Near and far clip distances in units.
  float nearClip = 0.3f, farClip = 500.f;
  /// Background colour.
  Vec4 clearColor{0.12f, 0.13f, 0.16f, 1.f};
  /// When set, the camera draws into a square texture of this name instead of the screen (a UI image
  /// shows it by naming it as its sprite); such cameras are never Main(). Drawn only with a renderer.
  std::string targetTexture;
  /// Edge of that texture in pixels [limit: 16..1024].
  int targetSize = 256;

  /// The view as the renderer takes it, from the object's world transform.
  CameraView view() const;
  /// The world ray through a screen point in window pixels with a bottom-left origin.
  ViewRay ScreenPointToRay(Vec2 screen) const;
  /// Where a world point appears: window pixels with a bottom-left origin, z the depth in units.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  /// The first active, enabled camera of the active scene in scene order that draws to the screen, or
  /// null; cheap enough for every frame (cameras are known from their enable on, never searched for).
  static Camera* Main();

  ~Camera() override;
  /// Makes the camera known to Main().
  void OnEnable() override;
  /// Takes the camera out of Main()'s choice.
  void OnDisable() override;
};

}  // namespace ss
