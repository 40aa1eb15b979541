#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ss {

/// An RGBA8 image made in code.
struct TextureImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool repeat = false;
  /// Filtered between texels; grainy surface patterns are not, which keeps their grain crisp and is cheaper
  /// on software GL.
  bool smooth = true;
};

/// The built-in textures that materials and UI images name: "stripes" (chevrons for path lines),
/// "dots", "checker", "ring", "circle", "rounded" (a rounded rectangle), "coin", "soft" (a soft dot),
/// "conefade" (solid, fading out over the last part of u; one row, fine enough to sample texel for texel),
/// "vignette" (clear in the middle, solid along the edges), and opaque grey surface patterns that repeat:
/// "tiles", "planks", "pavers", "bricks", "carpet", "leaves".
class ProceduralTextures {
 public:
  /// The image named `name`; empty (width 0) for an unknown name.
  static TextureImage Make(const std::string& name);
};

}  // namespace ss
