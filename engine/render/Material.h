#pragma once
#include "engine/core/Math.h"
#include "engine/render/RenderHandles.h"

namespace ss {

/// How a surface looks: tint, optional texture with an offset and scale, and how it blends and lights.
struct Material {
  /// Tint multiplied with the texture; alpha is opacity when blended.
  Vec4 color{1.f};
  /// Optional texture; null draws the plain colour.
  TextureHandle texture{};
  /// Added to texture coordinates after scaling (scroll it for moving stripes).
  Vec2 textureOffset{0.f};
  /// Multiplies texture coordinates (repeats per unit along a line).
  Vec2 textureScale{1.f};
  /// Alpha-blended, drawn back to front after opaque geometry; an opaque-queue item with this set moves to
  /// the transparent queue.
  bool transparent = false;
  /// Ignores the light: the colour is drawn as it is.
  bool unlit = false;
  /// Writes into the shadow map (opaque items only).
  bool castsShadows = true;
};

}  // namespace ss
