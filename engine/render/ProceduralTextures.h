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
};

/// The built-in textures that materials and UI images name: "stripes" (chevrons for path lines),
/// "dots", "checker", "ring", "circle", "rounded" (a rounded rectangle), "coin", "soft" (a soft dot),
/// "vignette" (clear in the middle, solid along the edges).
class ProceduralTextures {
 public:
  /// The image named `name`; empty (width 0) for an unknown name.
  static TextureImage Make(const std::string& name);
};

}  // namespace ss
