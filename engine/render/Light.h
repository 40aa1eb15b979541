#pragma once
#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace ss {

/// The scene's directional light, shining along its object's forward axis.
class Light : public Component {
 public:
  /// Diffuse colour and intensity.
  Vec3 color{0.85f};
  /// Light everywhere.
  Vec3 ambient{0.4f};
  /// How much of the diffuse light a shadow removes [limit: 0..1].
  float shadowStrength = 0.6f;
  /// Shadow quality for every light (set by the game for the device: off on small-memory devices).
  static ShadowMode shadows;
};

}  // namespace ss
