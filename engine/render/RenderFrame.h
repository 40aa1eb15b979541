#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/RenderHandles.h"

namespace ss {

/// Shadow quality of the directional light.
enum class ShadowMode : uint8_t {
  Off,       ///< no shadow map pass
  Hard,      ///< one shadow-map tap per pixel
  Filtered,  ///< 2 x 2 filtered taps: softer edges, a little costlier
};

/// The scene's one directional light.
struct LightSetup {
  /// Direction the light travels in (world, normalised inside); the default comes from above, front left.
  Vec3 direction{0.35f, -1.f, 0.45f};
  /// Diffuse colour and intensity.
  Vec3 color{0.85f};
  /// Light added everywhere, lit or in shadow.
  Vec3 ambient{0.35f};
  /// Shadow quality.
  ShadowMode shadows = ShadowMode::Off;
  /// How much of the diffuse light a shadow removes [limit: 0..1].
  float shadowStrength = 0.8f;
  /// Centre of the shadowed region (world); used when shadowRadius > 0.
  Vec3 shadowCenter{0.f};
  /// Radius of the shadowed region in units; 0 fits it to the floor the camera sees.
  float shadowRadius = 0.f;
};

/// Which pass draws an item.
enum class RenderQueue : uint8_t {
  Opaque,       ///< depth-tested and written, drawn first (near to far, then by state)
  FloorDecal,   ///< blended over the floor after opaque: no depth write or culling, pulled forward against
                ///< z-fighting
  Transparent,  ///< blended, back to front, after decals and lines
};

/// One mesh to draw.
struct DrawItem {
  /// Mesh to draw; a null or stale handle draws nothing.
  MeshHandle mesh{};
  /// Surface.
  Material material{};
  /// Object-to-world matrix.
  Mat4 model{1.f};
  /// Pass.
  RenderQueue queue = RenderQueue::Opaque;
  /// Never moves: the shadow it casts may be kept from frame to frame, and moving it costs a redraw of
  /// every kept shadow.
  bool isStatic = false;
};

/// A camera-facing ribbon through world points; the texture's u runs along it (distance in units times
/// textureScale.x plus textureOffset.x), v across it. Drawn blended, unlit, after floor decals.
struct LineStrip {
  /// World points, at least two to draw anything.
  std::vector<Vec3> points;
  /// Ribbon width in units [limit: > 0].
  float width = 0.1f;
  /// Colour and scrolling texture.
  Material material{};
};

/// One billboard particle.
struct Particle {
  /// World centre.
  Vec3 position{0.f};
  /// Edge length of the camera-facing square in units.
  float size = 0.1f;
  /// Colour; alpha is opacity.
  Vec4 color{1.f};
};

/// How particles combine with what is behind them.
enum class ParticleBlend : uint8_t { Alpha, Additive };

/// Particles sharing a texture and blending; without a texture each particle is a soft round dot.
struct ParticleBatch {
  /// The particles.
  std::vector<Particle> particles;
  /// Optional texture.
  TextureHandle texture{};
  /// Blending.
  ParticleBlend blend = ParticleBlend::Alpha;
};

/// A rectangle in pixels, x right and y down from the top-left corner of the window.
struct PixelRect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

/// A screen-space image.
struct UiQuad {
  /// Where, in pixels.
  PixelRect rect{};
  /// Tint.
  Vec4 color{1.f};
  /// Optional texture.
  TextureHandle texture{};
  /// Texture coordinates of the rect's corners: (u0, v0) top-left, (u1, v1) bottom-right.
  Vec4 uvRect{0.f, 0.f, 1.f, 1.f};
  /// Multiplied into alpha (fade groups) [limit: 0..1].
  float opacity = 1.f;
  /// Radial fill: the part shown, clockwise from the top (12 o'clock); 1 shows all [limit: 0..1].
  float fill = 1.f;
};

/// A screen-space text label, rasterised with DejaVu Sans and cached by the renderer.
struct UiText {
  /// UTF-8 text; '\n' breaks lines.
  std::string text;
  /// Box the text is aligned in, in pixels.
  PixelRect rect{};
  /// Font size in pixels [limit: 1..512].
  int pixelSize = 32;
  /// Colour; alpha is opacity.
  Vec4 color{1.f};
  /// DejaVu Sans Bold instead of regular.
  bool bold = false;
  /// Placement in the box: (0, 0) top-left, (0.5, 0.5) centred, (1, 1) bottom-right.
  Vec2 alignment{0.5f};
  /// Multiplied into alpha (fade groups) [limit: 0..1].
  float opacity = 1.f;
};

/// One UI draw, quads and text interleaved in painter's order.
using UiElement = std::variant<UiQuad, UiText>;

/// Everything one frame draws; filled by the scene's render components, read by Render().
struct RenderFrame {
  /// The active camera.
  CameraView camera{};
  /// Background colour (RGBA).
  Vec4 clearColor{0.f, 0.f, 0.f, 1.f};
  /// The directional light.
  LightSetup light{};
  /// Meshes, any order (the renderer sorts each queue).
  std::vector<DrawItem> items;
  /// Line ribbons.
  std::vector<LineStrip> lines;
  /// Particle batches.
  std::vector<ParticleBatch> particles;
  /// UI after the world, in submission order.
  std::vector<UiElement> ui;

  /// Empties the draw lists for the next frame, keeping camera, light and clear colour.
  void ClearLists() {
    items.clear();
    lines.clear();
    particles.clear();
    ui.clear();
  }
};

}  // namespace ss
