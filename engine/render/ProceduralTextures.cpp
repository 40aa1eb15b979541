#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ss {
namespace {

// Fills a size x size image from a coverage function over [0, 1]² (alpha) with white colour.
TextureImage Paint(int size, bool repeat, const std::function<float(float, float)>& alpha) {
  TextureImage img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4), repeat};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      const float a = std::clamp(alpha(u, v), 0.f, 1.f);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.f + 0.5f);
    }
  return img;
}

float Smooth(float edge, float width, float d) { return std::clamp((edge - d) / width + 0.5f, 0.f, 1.f); }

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
  if (name == "vignette")  // clear in the middle, strongest along the edges
    return Paint(128, false, [](float u, float v) {
      const float edge = std::min(std::min(u, 1.f - u), std::min(v, 1.f - v));
      const float a = std::clamp(1.f - edge / 0.22f, 0.f, 1.f);
      return a * a;
    });
  return {};
}

}  // namespace ss
