/*
 * Cuts a quad into a 3 x 3 grid, with four cut positions per axis for pixels and four matching
 * ones for texture coordinates.
 */
#include "engine/render/NineSlice.h"

#include <algorithm>

namespace ss {

void AppendNineSlice(const UiQuad& quad, float corner, std::vector<UiElement>& out) {
  const PixelRect& r = quad.rect;
  // A 100 x 30 quad with corner 20 gets c = 15; its middle row then has no height, so six quads
  // are added.
  const float c = std::min({corner, r.width * 0.5f, r.height * 0.5f});
  if (c <= 0.f) {
    out.emplace_back(quad);
    return;
  }
  const Vec4& uv = quad.uvRect;
  const float xs[4] = {r.x, r.x + c, r.x + r.width - c, r.x + r.width};
  const float ys[4] = {r.y, r.y + c, r.y + r.height - c, r.y + r.height};
  // The border is a share of the quad's own uv range, so a range of 0.5 to 1 gives 0.125.
  const float du = (uv.z - uv.x) * kSliceBorder, dv = (uv.w - uv.y) * kSliceBorder;
  const float us[4] = {uv.x, uv.x + du, uv.z - du, uv.z};
  const float vs[4] = {uv.y, uv.y + dv, uv.w - dv, uv.w};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      UiQuad part = quad;
      part.rect = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      // A band that closes up to nothing (a side exactly twice the corner) adds no quad.
      if (part.rect.width <= 0.f || part.rect.height <= 0.f) continue;
      part.uvRect = {us[col], vs[row], us[col + 1], vs[row + 1]};
      out.emplace_back(part);
    }
}

}  // namespace ss
