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
  /// Whether any part of the world box `lo` to `hi` (units) may show in this camera's view at the window's
  /// aspect: false only when the box lies wholly beyond one side of the view, so a box just off a corner
  /// may answer true.
  bool SeesBox(const Vec3& lo, const Vec3& hi) const;
  /// Whether this run draws its frames: false headless, where nothing is ever seen.
  static bool framesDrawn();
  /// Frame loop use: whether frames are drawn from now on (a presenter says so while it lives).
  static void SetFramesDrawn(bool drawn);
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
