#pragma once
#include <string>

#include "engine/core/Math.h"

namespace ss {

/// How a surface looks, as components hold it: the renderer turns the texture name into a texture.
struct SurfaceMaterial {
  /// Tint; alpha is opacity when transparent.
  Vec4 color{1.f};
  /// Name of a built-in procedural texture ("" for none): "stripes", "dots", "checker", "ring".
  std::string texture;
  /// Added to texture coordinates (scroll it for moving stripes).
  Vec2 textureOffset{0.f};
  /// Multiplies texture coordinates.
  Vec2 textureScale{1.f};
  /// Alpha-blended.
  bool transparent = false;
  /// Ignores the light.
  bool unlit = false;
  /// Writes into the shadow map.
  bool castsShadows = true;
};

}  // namespace ss
