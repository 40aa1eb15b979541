// Recast clips each triangle to every cell it covers, carrying all three coordinates, and takes the
// span from the clipped heights. For a flat triangle the heights are all the same, so the same clipping
// decisions are made here on the outline alone: the split below is Recast's own, value for value, on
// the coordinates it keeps, and a cell gets a span exactly when Recast's clipped polygon keeps three
// vertices.
#include "engine/nav/detail/FlatTriangleRaster.h"

#include <cmath>
#include <utility>

namespace ss::detail {

namespace {

// The split keeps at most two vertices more than it is given; a clipped triangle stays well below this.
constexpr int kMaxVerts = 12;

// Splits the convex polygon `in` (kStride coordinates a vertex) at `line` on coordinate `axis` into the
// part below the line (out1) and the rest (out2). Vertices on the line go to both, as in Recast.
template <int kStride>
void Split(const float* in, int nin, float* out1, int& nout1, float* out2, int& nout2, float line, int axis) {
  float d[kMaxVerts];
  for (int i = 0; i < nin; ++i) d[i] = line - in[i * kStride + axis];
  const auto copy = [](float* to, const float* from) {
    for (int k = 0; k < kStride; ++k) to[k] = from[k];
  };
  int m = 0, n = 0;
  for (int i = 0, j = nin - 1; i < nin; j = i, ++i) {
    if ((d[j] >= 0) != (d[i] >= 0)) {
      const float s = d[j] / (d[j] - d[i]);
      for (int k = 0; k < kStride; ++k)
        out1[m * kStride + k] = in[j * kStride + k] + (in[i * kStride + k] - in[j * kStride + k]) * s;
      copy(out2 + n * kStride, out1 + m * kStride);
      ++m;
      ++n;
      if (d[i] > 0) copy(out1 + m++ * kStride, in + i * kStride);
      if (d[i] < 0) copy(out2 + n++ * kStride, in + i * kStride);
      continue;
    }
    if (d[i] >= 0) {
      copy(out1 + m++ * kStride, in + i * kStride);
      if (d[i] != 0) continue;
    }
    copy(out2 + n++ * kStride, in + i * kStride);
  }
  nout1 = m;
  nout2 = n;
}

bool Overlaps(const float* lo, const float* hi, const rcHeightfield& hf) {
  for (int k = 0; k < 3; ++k)
    if (lo[k] > hf.bmax[k] || hi[k] < hf.bmin[k]) return false;
  return true;
}

// Adds the cells of row `y` that the row's polygon (x, z vertices) covers.
bool RasterizeRow(rcContext& ctx, const float* row, int count, int y, unsigned short smin,
                  unsigned short smax, unsigned char area, rcHeightfield& hf, int flagMergeThr) {
  float a[kMaxVerts], b[kMaxVerts], left[kMaxVerts];
  float *rest = a, *next = b;
  float minX = row[0], maxX = row[0];
  for (int i = 0; i < count; ++i) {
    rest[i] = row[i * 2];
    minX = std::min(minX, rest[i]);
    maxX = std::max(maxX, rest[i]);
  }
  const float ics = 1.0f / hf.cs;
  const int x0 = rcClamp(static_cast<int>((minX - hf.bmin[0]) * ics), 0, hf.width - 1);
  const int x1 = rcClamp(static_cast<int>((maxX - hf.bmin[0]) * ics), 0, hf.width - 1);
  for (int x = x0; x <= x1 && count > 0; ++x) {
    const float cx = hf.bmin[0] + static_cast<float>(x) * hf.cs;
    int kept = 0;
    Split<1>(rest, count, left, kept, next, count, cx + hf.cs, 0);
    std::swap(rest, next);
    if (kept >= 3 && !rcAddSpan(&ctx, hf, x, y, smin, smax, area, flagMergeThr)) return false;
  }
  return true;
}

bool RasterizeFlat(rcContext& ctx, const float* v0, const float* v1, const float* v2, unsigned char area,
                   rcHeightfield& hf, int flagMergeThr) {
  float lo[3], hi[3];
  rcVcopy(lo, v0);
  rcVcopy(hi, v0);
  rcVmin(lo, v1);
  rcVmin(lo, v2);
  rcVmax(hi, v1);
  rcVmax(hi, v2);
  if (!Overlaps(lo, hi, hf)) return true;
  // One height, so Recast's clamping of a span to the grid never applies: it is inside or skipped.
  const float height = v0[1] - hf.bmin[1];
  if (height < 0.0f || height > hf.bmax[1] - hf.bmin[1]) return true;
  const float ich = 1.0f / hf.ch, ics = 1.0f / hf.cs;
  const auto smin = static_cast<unsigned short>(
      rcClamp(static_cast<int>(std::floor(height * ich)), 0, static_cast<int>(RC_SPAN_MAX_HEIGHT)));
  const auto smax = static_cast<unsigned short>(
      rcClamp(static_cast<int>(std::ceil(height * ich)), smin + 1, static_cast<int>(RC_SPAN_MAX_HEIGHT)));

  const int y0 = rcClamp(static_cast<int>((lo[2] - hf.bmin[2]) * ics), 0, hf.height - 1);
  const int y1 = rcClamp(static_cast<int>((hi[2] - hf.bmin[2]) * ics), 0, hf.height - 1);
  float a[kMaxVerts * 2] = {v0[0], v0[2], v1[0], v1[2], v2[0], v2[2]}, b[kMaxVerts * 2], row[kMaxVerts * 2];
  float *rest = a, *next = b;
  int count = 3;
  for (int y = y0; y <= y1 && count > 0; ++y) {
    const float cz = hf.bmin[2] + static_cast<float>(y) * hf.cs;
    int inRow = 0;
    Split<2>(rest, count, row, inRow, next, count, cz + hf.cs, 1);
    std::swap(rest, next);
    if (inRow >= 3 && !RasterizeRow(ctx, row, inRow, y, smin, smax, area, hf, flagMergeThr)) return false;
  }
  return true;
}

}  // namespace

bool RasterizeTriangles(rcContext& ctx, const float* verts, const int* tris, const unsigned char* areas,
                        int count, rcHeightfield& hf, int flagMergeThr) {
  for (int t = 0; t < count; ++t) {
    const float* v0 = &verts[tris[t * 3] * 3];
    const float* v1 = &verts[tris[t * 3 + 1] * 3];
    const float* v2 = &verts[tris[t * 3 + 2] * 3];
    const bool flat = v0[1] == v1[1] && v1[1] == v2[1];
    if (!(flat ? RasterizeFlat(ctx, v0, v1, v2, areas[t], hf, flagMergeThr)
               : rcRasterizeTriangle(&ctx, v0, v1, v2, areas[t], hf, flagMergeThr)))
      return false;
  }
  return true;
}

}  // namespace ss::detail
