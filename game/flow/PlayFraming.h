#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace ss {

/// Where the play cameras sit under the rig "MainCamera", and which part of the window shows the arena.
/// Chosen so that with the rig at any corner of the camera follow's box the arena's outer walls on that
/// side show between the HUD bar and the banner strip, and the player, whatever its offset from the rig,
/// is never cut at the window's edge (pinned by a test over every shipped layout at 540 x 960).
struct PlayFraming {
  /// Height of the HUD bar along the top edge, reference units of the 1080 x 1920 canvas.
  static constexpr float kHudBarReferenceHeight = 160.f;

  /// The 2D camera: straight down from above the rig, orthographic.
  static constexpr Vec3 k2DOffset{0.f, 40.f, 7.6f};
  /// Half the visible height of the 2D view, units.
  static constexpr float k2DHalfHeight = 15.8f;

  /// The 3D camera: above and behind the rig, looking down by k3DPitch degrees.
  static constexpr Vec3 k3DOffset{0.f, 23.f, -9.f};
  /// Downward tilt of the 3D camera, degrees.
  static constexpr float k3DPitch = 58.f;
  /// Vertical field of view of the 3D camera, degrees.
  static constexpr float k3DFieldOfView = 55.f;

  /// The window's arena part for `windowSize` pixels: below the HUD bar and above the banner strip, full
  /// width; pixels with a bottom-left origin.
  static Rect PlayArea(Vec2 windowSize);
};

}  // namespace ss
