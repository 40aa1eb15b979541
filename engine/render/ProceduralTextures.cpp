#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ss {
namespace {

// Fills a width x height image from a coverage function over [0, 1]² (alpha) with white colour.
TextureImage Paint(int width, int height, bool repeat, const std::function<float(float, float)>& alpha) {
  TextureImage img{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4), repeat};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
      const float a = std::clamp(alpha(u, v), 0.f, 1.f);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.f + 0.5f);
    }
  return img;
}

TextureImage Paint(int size, bool repeat, const std::function<float(float, float)>& alpha) {
  return Paint(size, size, repeat, alpha);
}

// A gradient along u in one row, fine enough to be sampled texel for texel with no step showing, which
// spares software GL the filtering over the large areas such gradients cover.
TextureImage Ramp(int width, const std::function<float(float)>& alpha) {
  TextureImage img = Paint(width, 1, false, [&](float u, float) { return alpha(u); });
  img.smooth = false;
  return img;
}

float Smooth(float edge, float width, float d) { return std::clamp((edge - d) / width + 0.5f, 0.f, 1.f); }

// Fills a size x size opaque grey image from a shade function over [0, 1]² (1 is white); surface
// patterns for lit, tinted materials.
TextureImage Shade(int size, const std::function<float(float, float)>& shade) {
  TextureImage img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4), true, false};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      const auto g = static_cast<uint8_t>(std::clamp(shade(u, v), 0.f, 1.f) * 255.f + 0.5f);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  return img;
}

// A repeatable value in [0, 1) for a lattice cell: the grain of the surface patterns.
float Hash(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.f;
}

float Grain(float u, float v, int cells) {
  return Hash(static_cast<int>(u * cells), static_cast<int>(v * cells));
}

// Courses of blocks `rows` high, every other course shifted by half a block; `joint` is the mortar width.
float Masonry(float u, float v, int columns, int rows, float joint, float jitter) {
  const float row = v * rows;
  const int r = static_cast<int>(row);
  const float col = u * columns + (r % 2 ? 0.5f : 0.f);
  const int c = static_cast<int>(col);
  const float fu = col - c, fv = row - r;
  const bool mortar = fu < joint * columns || fv < joint * rows;
  const float block = 0.9f + jitter * (Hash(c % columns, r) - 0.5f);
  return mortar ? 0.62f : block - 0.05f * Grain(u, v, 32);
}

}  // namespace

TextureImage ProceduralTextures::Make(const std::string& name) {
  if (name == "stripes")  // chevrons pointing along +u
    return Paint(64, true, [](float u, float v) {
      const float c = std::fmod(u + std::abs(v - 0.5f) * 0.8f, 1.f);
      return c < 0.45f ? 1.f : 0.15f;
    });
  if (name == "dots")
    return Paint(32, true,
                 [](float u, float v) { return Smooth(0.3f, 0.08f, std::hypot(u - 0.5f, v - 0.5f)); });
  if (name == "checker")
    return Paint(32, true, [](float u, float v) { return (u < 0.5f) == (v < 0.5f) ? 1.f : 0.75f; });
  if (name == "circle")
    return Paint(128, false,
                 [](float u, float v) { return Smooth(0.48f, 0.02f, std::hypot(u - 0.5f, v - 0.5f)); });
  if (name == "ring")
    return Paint(128, false, [](float u, float v) {
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      return std::min(Smooth(0.48f, 0.02f, d), 1.f - Smooth(0.38f, 0.02f, d));
    });
  if (name == "soft")
    return Paint(64, false, [](float u, float v) {
      // Clamped: past the edge circle (the corners) the square would grow back.
      const float d = std::min(std::hypot(u - 0.5f, v - 0.5f) * 2.f, 1.f);
      return (1.f - d) * (1.f - d);
    });
  if (name == "rounded")
    return Paint(128, false, [](float u, float v) {
      const float r = 0.18f;
      const float dx = std::max(std::abs(u - 0.5f) - (0.5f - r), 0.f);
      const float dy = std::max(std::abs(v - 0.5f) - (0.5f - r), 0.f);
      return Smooth(r, 0.02f, std::hypot(dx, dy));
    });
  if (name == "coin")
    return Paint(128, false, [](float u, float v) {
      const float d = std::hypot(u - 0.5f, v - 0.5f);
      const float inner = 1.f - 0.25f * std::min(Smooth(0.4f, 0.02f, d), 1.f - Smooth(0.34f, 0.02f, d));
      return Smooth(0.48f, 0.02f, d) * inner;
    });
  if (name == "tiles")  // concrete slabs with grout lines
    return Shade(64, [](float u, float v) {
      const bool grout = u < 0.03f || v < 0.03f;
      return grout ? 0.7f : 0.93f + 0.07f * (Grain(u, v, 16) - 0.5f);
    });
  if (name == "planks")  // boards along u with dark seams and a grain
    return Shade(64, [](float u, float v) {
      const int board = static_cast<int>(v * 4.f);
      const float along = u + 0.37f * board;
      const bool seam = std::fmod(v * 4.f, 1.f) < 0.07f || std::fmod(along, 1.f) < 0.02f;
      const float tone = 0.86f + 0.12f * Hash(board, static_cast<int>(along));
      return seam ? 0.55f : tone - 0.06f * Grain(u * 0.25f, v, 64);
    });
  if (name == "pavers")  // square stones in a running bond
    return Shade(64, [](float u, float v) { return Masonry(u, v, 2, 2, 0.02f, 0.14f); });
  if (name == "bricks")  // wall bricks, three courses per tile
    return Shade(64, [](float u, float v) { return Masonry(u, v, 2, 4, 0.015f, 0.16f); });
  if (name == "carpet")  // a fine woven speckle
    return Shade(32, [](float u, float v) { return 0.9f + 0.1f * Grain(u, v, 32); });
  if (name == "leaves")  // a hedge's clumped foliage
    return Shade(64, [](float u, float v) {
      return 0.72f + 0.2f * Grain(u, v, 8) + 0.12f * (Grain(u, v, 32) - 0.5f);
    });
  if (name == "conefade")  // solid along u up to the last quarter, then fading to nothing at u = 1
    return Ramp(512, [](float u) {
      const float t = std::clamp((1.f - u) / 0.3f, 0.f, 1.f);
      return t * t * (3.f - 2.f * t);
    });
  if (name == "vignette")  // clear in the middle, strongest along the edges
    return Paint(128, false, [](float u, float v) {
      const float edge = std::min(std::min(u, 1.f - u), std::min(v, 1.f - v));
      const float a = std::clamp(1.f - edge / 0.22f, 0.f, 1.f);
      return a * a;
    });
  return {};
}

}  // namespace ss
