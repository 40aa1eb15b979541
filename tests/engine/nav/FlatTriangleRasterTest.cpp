#include "engine/nav/detail/FlatTriangleRaster.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace ss {
namespace {

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, HeightfieldDeleter>;

// A tile-sized grid that does not start on a round number, as the level's tiles do not.
Heightfield MakeGrid(rcContext& ctx) {
  Heightfield hf(rcAllocHeightfield());
  const float bmin[3] = {-21.7f, -0.35f, 3.1f}, bmax[3] = {-21.7f + 17.4f, 4.2f, 3.1f + 17.4f};
  EXPECT_TRUE(rcCreateHeightfield(&ctx, *hf, 58, 58, bmin, bmax, 0.3f, 0.1f));
  return hf;
}

// Every column's spans, bottom up, as text: two grids are equal exactly when these are.
std::vector<std::string> Columns(const rcHeightfield& hf) {
  std::vector<std::string> columns;
  for (int i = 0; i < hf.width * hf.height; ++i) {
    std::string c;
    for (const rcSpan* s = hf.spans[i]; s; s = s->next)
      c += std::to_string(s->smin) + "-" + std::to_string(s->smax) + "a" + std::to_string(s->area) + " ";
    columns.push_back(c);
  }
  return columns;
}

struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  void Add(std::initializer_list<float> v, unsigned char area) {
    const int base = static_cast<int>(verts.size() / 3);
    verts.insert(verts.end(), v);
    tris.insert(tris.end(), {base, base + 1, base + 2});
    areas.push_back(area);
  }
};

void ExpectSameAsRecast(const Soup& soup) {
  rcContext ctx(false);
  Heightfield ours = MakeGrid(ctx), recast = MakeGrid(ctx);
  const int count = static_cast<int>(soup.areas.size());
  ASSERT_TRUE(detail::RasterizeTriangles(ctx, soup.verts.data(), soup.tris.data(), soup.areas.data(), count,
                                         *ours, 4));
  ASSERT_TRUE(rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3),
                                   soup.tris.data(), soup.areas.data(), count, *recast, 4));
  const std::vector<std::string> a = Columns(*ours), b = Columns(*recast);
  int spans = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    spans += !b[i].empty();
    ASSERT_EQ(a[i], b[i]) << "column " << i % 58 << ", row " << i / 58;
  }
  EXPECT_GT(spans, 0) << "the case put nothing in the grid";
}

// The grid's cell lines, where clipping decisions are closest: x = -21.7 + 0.3 i, z = 3.1 + 0.3 j.
float LineX(int i) { return -21.7f + static_cast<float>(i) * 0.3f; }
float LineZ(int j) { return 3.1f + static_cast<float>(j) * 0.3f; }

// Hand-picked flat triangles where a cell's share can be a point, an edge or a sliver.
TEST(FlatTriangleRaster, EdgeCasesGiveRecastsSpans) {
  struct Case {
    const char* name;
    Soup soup;
  };
  std::vector<Case> cases;
  const auto one = [&](const char* name, std::initializer_list<float> v) {
    Soup s;
    s.Add(v, RC_WALKABLE_AREA);
    cases.push_back({name, s});
  };
  const float y = 0.f;
  one("vertices on cell lines", {LineX(3), y, LineZ(4), LineX(20), y, LineZ(4), LineX(3), y, LineZ(30)});
  one("edge along a column line", {LineX(10), y, LineZ(2), LineX(10), y, LineZ(40), LineX(25), y, LineZ(9)});
  one("sliver thinner than a cell",
      {LineX(5) + 0.01f, y, 5.f, LineX(5) + 0.02f, y, 15.f, LineX(5) + 0.03f, y, 9.f});
  one("reaches past every side of the grid", {-40.f, y, -10.f, 20.f, y, -10.f, -10.f, y, 40.f});
  one("a single point", {-10.f, y, 10.f, -10.f, y, 10.f, -10.f, y, 10.f});
  one("on a line both ways", {LineX(7), y, LineZ(7), LineX(7), y, LineZ(7), LineX(8), y, LineZ(8)});
  one("just above the grid's floor", {-15.f, -0.3f, 6.f, -10.f, -0.3f, 6.f, -12.f, -0.3f, 12.f});
  one("at the grid's top", {-15.f, 4.2f, 6.f, -10.f, 4.2f, 6.f, -12.f, 4.2f, 12.f});
  Soup above;
  above.Add({-15.f, 9.f, 6.f, -10.f, 9.f, 6.f, -12.f, 9.f, 12.f}, RC_WALKABLE_AREA);  // skipped by both
  above.Add({-15.f, 1.f, 6.f, -10.f, 1.f, 6.f, -12.f, 1.f, 12.f}, RC_WALKABLE_AREA);
  cases.push_back({"above the grid is skipped", above});
  // Order matters where spans merge: a crate's bottom on the floor, then its top, then a sloped side.
  Soup merged;
  merged.Add({-20.f, 0.f, 4.f, -6.f, 0.f, 4.f, -20.f, 0.f, 19.f}, RC_WALKABLE_AREA);
  merged.Add({-15.f, 0.05f, 8.f, -11.f, 0.05f, 8.f, -15.f, 0.05f, 12.f}, RC_NULL_AREA);
  merged.Add({-15.f, 1.f, 8.f, -11.f, 1.f, 12.f, -11.f, 1.f, 8.f}, RC_NULL_AREA);
  merged.Add({-15.f, 0.f, 8.f, -15.f, 1.f, 12.f, -15.f, 1.f, 8.f}, RC_NULL_AREA);
  cases.push_back({"merging in order with a sloped triangle", merged});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsRecast(c.soup);
  }
}

// Many random flat triangles, some with corners snapped to cell lines, rasterised together so that
// their spans merge, against Recast's own voxeliser.
TEST(FlatTriangleRaster, RandomFlatTrianglesGiveRecastsSpans) {
  std::mt19937 rng(20270102u);
  std::uniform_real_distribution<float> x(-25.f, -1.f), z(0.f, 24.f), height(-0.5f, 4.5f), unit(0.f, 1.f);
  std::uniform_int_distribution<int> line(-4, 62);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Soup soup;
    for (int t = 0; t < 25; ++t) {
      const float y = height(rng);
      float v[9];
      for (int k = 0; k < 3; ++k) {
        const bool snapped = unit(rng) < 0.4f;
        v[k * 3] = snapped ? LineX(line(rng)) : x(rng);
        v[k * 3 + 1] = y;
        v[k * 3 + 2] = snapped ? LineZ(line(rng)) : z(rng);
      }
      soup.Add({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]},
               unit(rng) < 0.5f ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }
    ExpectSameAsRecast(soup);
  }
}

}  // namespace
}  // namespace ss
