// Build pipeline: box triangles are rasterised into voxels (floor tops marked walkable by slope,
// obstacles as solid), spans too low or at ledges are filtered out, the walkable area is eroded by the
// agent radius, split into regions, traced into contours and turned into convex polygons with an
// optional height detail mesh, then packed for Detour.
//
// With a tile size the grid is cut into square tiles, each built from its own voxels plus a border wide
// enough for erosion and region tracing to see past its edges, so tiles are independent and build on
// several threads; their polygons meet exactly at the tile edges. Without one, one tile covers the level.
// Each tile is handed only the triangles that touch it, tiles without floor are skipped, and the largest
// start first. In the page every tile builds on the calling thread.
//
// Mesh heights come from voxel tops, so they lie up to one cellHeight above the boxes' surfaces.
// Undersides of walkable boxes below every walkable surface are not rasterised: they cannot shade
// anything, and skipping them makes a plain floor much cheaper to build.
#include "engine/nav/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <new>
#include <numeric>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/StdCompat.h"
#include "engine/nav/detail/FlatTriangleRaster.h"
#include "engine/nav/detail/NavBuildCores.h"

namespace ss {

void NavTileBytesDeleter::operator()(unsigned char* p) const { dtFree(p); }

namespace {

// Above this many cells on a side a single tile gets too big for the polygon mesh's 16-bit vertices.
constexpr int kMaxGridCells = 4096;
// Detour's 32-bit polygon ids keep at least 10 bits for the salt; tiles and polygons share the rest.
constexpr int kTileAndPolyIdBits = 22;
constexpr unsigned short kWalkableFlag = 1;

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Triangle soup of boxes with per-triangle area ids, wound so Recast sees outward normals.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<float> bounds;  // per triangle: minimum x, y, z, then maximum x, y, z
};

void AddBox(Soup& soup, const NavBox& box) {
  const Vec3 axes[3] = {box.rotation * Vec3(box.halfExtents.x, 0.f, 0.f),
                        box.rotation * Vec3(0.f, box.halfExtents.y, 0.f),
                        box.rotation * Vec3(0.f, 0.f, box.halfExtents.z)};
  auto corner = [&](int bits) {
    Vec3 v = box.center;
    for (int k = 0; k < 3; ++k) v += axes[k] * ((bits >> k) & 1 ? 1.f : -1.f);
    return v;
  };
  const int base = static_cast<int>(soup.verts.size() / 3);
  for (int bits = 0; bits < 8; ++bits) {
    const Vec3 v = corner(bits);
    soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
  }
  // A face fixes one axis bit; its quad walks the other two bits. Triangles are flipped where needed so
  // Recast's normal, (v1 - v0) x (v2 - v0), points out of the box.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = 1 << ((axis + 1) % 3), w = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      const int f = side << axis;
      const int quad[4] = {f, f | u, f | u | w, f | w};
      const Vec3 outward = corner(quad[2]) + corner(quad[0]) - 2.f * box.center;
      const bool flip =
          glm::dot(glm::cross(corner(quad[1]) - corner(quad[0]), corner(quad[2]) - corner(quad[0])),
                   outward) < 0.f;
      for (const int second : {1, 2}) {
        const int b = quad[second], c = quad[second + 1];
        soup.tris.insert(soup.tris.end(), {base + quad[0], base + (flip ? c : b), base + (flip ? b : c)});
        soup.areas.push_back(RC_NULL_AREA);
      }
    }
  }
}

Soup MakeSoup(const std::vector<NavBox>& boxes) {
  Soup soup;
  for (const NavBox& box : boxes) AddBox(soup, box);
  return soup;
}

Vec3 Vertex(const Soup& soup, int index) {
  const float* v = &soup.verts[static_cast<size_t>(index) * 3];
  return {v[0], v[1], v[2]};
}

// Undersides below every walkable surface can shade nothing, and skipping them halves the
// rasterising of a plain floor.
void DropHiddenUndersides(Soup& soup) {
  float lowestWalkable = 1e30f;
  for (size_t t = 0; t < soup.areas.size(); ++t) {
    if (soup.areas[t] == RC_NULL_AREA) continue;
    for (int k = 0; k < 3; ++k)
      lowestWalkable = std::min(lowestWalkable, Vertex(soup, soup.tris[t * 3 + k]).y);
  }
  size_t kept = 0;
  for (size_t t = 0; t < soup.areas.size(); ++t) {
    const Vec3 a = Vertex(soup, soup.tris[t * 3]), b = Vertex(soup, soup.tris[t * 3 + 1]),
               c = Vertex(soup, soup.tris[t * 3 + 2]);
    const bool hidden = glm::cross(b - a, c - a).y < 0.f && std::max({a.y, b.y, c.y}) < lowestWalkable;
    if (hidden) continue;
    std::copy_n(&soup.tris[t * 3], 3, &soup.tris[kept * 3]);
    soup.areas[kept++] = soup.areas[t];
  }
  soup.tris.resize(kept * 3);
  soup.areas.resize(kept);
}

void GrowBounds(const Soup& soup, float* bmin, float* bmax) {
  for (size_t i = 0; i < soup.verts.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      bmin[k] = std::min(bmin[k], soup.verts[i + k]);
      bmax[k] = std::max(bmax[k], soup.verts[i + k]);
    }
  }
}

std::optional<std::string> CheckSettings(const NavBuildSettings& s) {
  if (!(s.cellSize > 0.f) || !(s.cellHeight > 0.f)) return "cellSize and cellHeight must be > 0";
  if (!(s.agentHeight > 0.f)) return "agentHeight must be > 0";
  if (!(s.agentRadius >= 0.f) || !(s.maxClimb >= 0.f)) return "agentRadius and maxClimb must be >= 0";
  if (!(s.maxSlope >= 0.f && s.maxSlope <= 90.f)) return "maxSlope must be within 0..90 degrees";
  if (s.tileSize < 0) return "tileSize must be >= 0 (0 = one tile)";
  return std::nullopt;
}

rcConfig MakeConfig(const NavBuildSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(std::max(0.f, s.edgeMaxLength) / s.cellSize);
  cfg.maxSimplificationError = std::max(0.f, s.edgeMaxError);
  const float cellArea = s.cellSize * s.cellSize;
  cfg.minRegionArea = static_cast<int>(std::max(0.f, s.regionMinArea) / cellArea);
  cfg.mergeRegionArea = static_cast<int>(std::max(0.f, s.regionMergeArea) / cellArea);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 1.f ? 0.f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * std::max(0.f, s.detailMaxError);
  return cfg;
}

bool BuildRegions(rcContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg, NavRegionMethod method) {
  switch (method) {
    case NavRegionMethod::Watershed:
      return rcBuildDistanceField(&ctx, chf) &&
             rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavRegionMethod::Monotone:
      return rcBuildRegionsMonotone(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
  }
  return false;
}

// A tile's share of a soup: the triangles whose bounds touch the tile, border included, in soup order.
struct TileTriangles {
  std::vector<int> tris;
  std::vector<unsigned char> areas;
};

void AddBounds(Soup& soup) {
  soup.bounds.resize(soup.areas.size() * 6);
  for (size_t t = 0; t < soup.areas.size(); ++t) {
    float* lo = &soup.bounds[t * 6];
    float* hi = lo + 3;
    rcVcopy(lo, &soup.verts[static_cast<size_t>(soup.tris[t * 3]) * 3]);
    rcVcopy(hi, lo);
    for (int k = 1; k < 3; ++k) {
      rcVmin(lo, &soup.verts[static_cast<size_t>(soup.tris[t * 3 + k]) * 3]);
      rcVmax(hi, &soup.verts[static_cast<size_t>(soup.tris[t * 3 + k]) * 3]);
    }
  }
}

// Recast's own test of a triangle's bounds (minimum then maximum) against a heightfield's: any triangle
// it would rasterise passes.
bool Touches(const float* bounds, const rcConfig& cfg) {
  for (int k = 0; k < 3; ++k)
    if (bounds[k] > cfg.bmax[k] || bounds[k + 3] < cfg.bmin[k]) return false;
  return true;
}

float ClippedArea(const float* bounds, const rcConfig& cfg) {
  const float x = std::min(bounds[3], cfg.bmax[0]) - std::max(bounds[0], cfg.bmin[0]);
  const float z = std::min(bounds[5], cfg.bmax[2]) - std::max(bounds[2], cfg.bmin[2]);
  return std::max(x, 0.f) * std::max(z, 0.f);
}

// The triangles of `soup` that touch the tile, in soup order (merged spans depend on it). Recast tests
// every triangle it is given against the tile; a plain test of stored bounds is far cheaper.
TileTriangles ShareOf(const Soup& soup, const rcConfig& tile) {
  TileTriangles share;
  for (size_t t = 0; t < soup.areas.size(); ++t) {
    if (!Touches(&soup.bounds[t * 6], tile)) continue;
    share.tris.insert(share.tris.end(), &soup.tris[t * 3], &soup.tris[t * 3 + 3]);
    share.areas.push_back(soup.areas[t]);
  }
  return share;
}

struct PolyMeshes {
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail;
};

// Runs Recast from triangles to polygons; returns an error message on failure. A tile with no walkable
// area is no failure: it is left without polygons.
std::optional<std::string> RunRecast(rcContext& ctx, const rcConfig& cfg, const NavBuildSettings& s,
                                     const Soup& walk, const TileTriangles& walkShare, const Soup& solid,
                                     PolyMeshes& out) {
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return "out of memory for the voxel grid; raise cellSize";
  const TileTriangles solidShare = ShareOf(solid, cfg);
  const std::pair<const Soup*, const TileTriangles*> layers[] = {{&walk, &walkShare}, {&solid, &solidShare}};
  for (const auto& [soup, share] : layers) {
    if (share->areas.empty()) continue;
    if (!detail::RasterizeTriangles(ctx, soup->verts.data(), share->tris.data(), share->areas.data(),
                                    static_cast<int>(share->areas.size()), *hf, cfg.walkableClimb))
      return "rasterising the boxes failed";
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return "building the compact heightfield failed";
  hf.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return "eroding by the agent radius failed";
  if (!BuildRegions(ctx, *chf, cfg, s.regionMethod)) return "building regions failed";

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return "tracing contours failed";
  if (cset->nconts == 0) return std::nullopt;
  out.poly.reset(rcAllocPolyMesh());
  if (!out.poly || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *out.poly))
    return "building polygons failed; raise cellSize if the level is very large";
  // Without height samples Detour triangulates the polygons itself, which is exact on flat floors.
  if (cfg.detailSampleDist <= 0.f) return std::nullopt;
  out.detail.reset(rcAllocPolyMeshDetail());
  if (!out.detail || !rcBuildPolyMeshDetail(&ctx, *out.poly, *chf, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *out.detail))
    return "building the detail mesh failed";
  return std::nullopt;
}

// The level grid cut into tiles: the tile's voxels plus a border on each side, so erosion and regions
// near its edges see the neighbouring cells. A tile size of 0 is the whole grid, without a border.
rcConfig TileConfig(const rcConfig& level, int tileSize, int tx, int tz) {
  if (tileSize <= 0) return level;
  rcConfig cfg = level;
  cfg.tileSize = tileSize;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = tileSize + 2 * cfg.borderSize;
  const float side = static_cast<float>(tileSize) * cfg.cs, pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = level.bmin[0] + static_cast<float>(tx) * side - pad;
  cfg.bmin[2] = level.bmin[2] + static_cast<float>(tz) * side - pad;
  cfg.bmax[0] = level.bmin[0] + static_cast<float>(tx + 1) * side + pad;
  cfg.bmax[2] = level.bmin[2] + static_cast<float>(tz + 1) * side + pad;
  return cfg;
}

// Packs one tile's polygons for Detour; returns an error message on failure.
std::optional<std::string> PackTile(const rcConfig& cfg, const NavBuildSettings& s, int tx, int tz,
                                    PolyMeshes& meshes, NavTile& out) {
  rcPolyMesh& pm = *meshes.poly;
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  if (const rcPolyMeshDetail* detail = meshes.detail.get()) {
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
  }
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tx;
  params.tileY = tz;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &out.size))
    return "packing the mesh failed: too many vertices; raise cellSize or lower tileSize";
  out.bytes.reset(data);
  out.polyCount = pm.npolys;
  return std::nullopt;
}

struct TileResult {
  NavTile tile;
  std::optional<std::string> error;
};

bool HasWalkable(const TileTriangles& share) {
  return std::any_of(share.areas.begin(), share.areas.end(),
                     [](unsigned char a) { return a != RC_NULL_AREA; });
}

TileResult BuildTile(const rcConfig& cfg, const NavBuildSettings& s, const Soup& walk, const Soup& solid,
                     int tx, int tz) {
  TileResult result;
  try {
    const TileTriangles walkShare = ShareOf(walk, cfg);
    // Without a walkable triangle no span is walkable, so Recast would find no region.
    if (!HasWalkable(walkShare)) return result;
    rcContext ctx(false);
    PolyMeshes meshes;
    result.error = RunRecast(ctx, cfg, s, walk, walkShare, solid, meshes);
    if (!result.error && meshes.poly && meshes.poly->npolys > 0)
      result.error = PackTile(cfg, s, tx, tz, meshes, result.tile);
  } catch (const std::bad_alloc&) {
    result.error = "out of memory; raise cellSize";
  }
  return result;
}

// Largest tiles first, so that no thread starts a big one while the others run out of work.
std::vector<int> LargestFirst(const Soup& walk, const std::vector<rcConfig>& tiles) {
  std::vector<float> area(tiles.size(), 0.f);
  for (size_t i = 0; i < tiles.size(); ++i)
    for (size_t t = 0; t < walk.areas.size(); ++t)
      if (walk.areas[t] != RC_NULL_AREA) area[i] += ClippedArea(&walk.bounds[t * 6], tiles[i]);
  std::vector<int> order(tiles.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area[a] > area[b]; });
  return order;
}

// Runs job(i) for every i in [0, count) on up to `threads` threads, the caller's among them. When no
// more threads can be started the ones running do the rest.
void ParallelFor(int count, int threads, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < count; i = next++) job(i);
  };
  {
    std::vector<JoiningThread> helpers;
    for (int t = 1; t < threads; ++t) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;
      }
    }
    work();
  }
}

int IdBits(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

}  // namespace

int NavBuildThreadCount(int setting, int tiles) {
  return std::clamp(detail::NavBuildCores(setting), 1, std::max(1, tiles));
}

std::variant<NavTileSet, std::string> BuildNavTiles(const std::vector<NavBox>& walkable,
                                                    const std::vector<NavBox>& obstacles,
                                                    const NavBuildSettings& settings) {
  if (walkable.empty()) return std::string("no walkable boxes given; pass the floor boxes as walkable");
  if (auto bad = CheckSettings(settings)) return "bad settings: " + *bad;

  rcConfig cfg = MakeConfig(settings);
  Soup walk = MakeSoup(walkable);
  Soup solid = MakeSoup(obstacles);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, walk.verts.data(),
                          static_cast<int>(walk.verts.size() / 3), walk.tris.data(),
                          static_cast<int>(walk.areas.size()), walk.areas.data());
  DropHiddenUndersides(walk);

  // The grid spans the floor horizontally; obstacles only need to fit vertically.
  float solidMin[3] = {1e30f, 1e30f, 1e30f}, solidMax[3] = {-1e30f, -1e30f, -1e30f};
  rcCalcBounds(walk.verts.data(), static_cast<int>(walk.verts.size() / 3), cfg.bmin, cfg.bmax);
  GrowBounds(solid, solidMin, solidMax);
  cfg.bmin[1] = std::min(cfg.bmin[1], solidMin[1]);
  cfg.bmax[1] = std::max(cfg.bmax[1], solidMax[1]) + settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
    return "the floor spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
           " cells; raise cellSize so neither side exceeds " + std::to_string(kMaxGridCells);
  if (cfg.width < 1 || cfg.height < 1) return std::string("the walkable boxes have no horizontal extent");

  NavTileSet set;
  const int tile = settings.tileSize;
  set.columns = tile > 0 ? (cfg.width + tile - 1) / tile : 1;
  set.rows = tile > 0 ? (cfg.height + tile - 1) / tile : 1;
  if (IdBits(set.columns * set.rows) >= kTileAndPolyIdBits)
    return "the level needs " + std::to_string(set.columns * set.rows) + " tiles; raise tileSize";
  set.origin = {cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]};
  set.tileWidth = static_cast<float>(tile > 0 ? tile : cfg.width) * cfg.cs;
  set.tileDepth = static_cast<float>(tile > 0 ? tile : cfg.height) * cfg.cs;
  // As Recast bounds its polygons: headroom for an agent above the highest span.
  set.bmax = {cfg.bmax[0], cfg.bmax[1] + static_cast<float>(cfg.walkableHeight) * cfg.ch, cfg.bmax[2]};

  std::vector<rcConfig> tiles;
  for (int i = 0; i < set.columns * set.rows; ++i)
    tiles.push_back(TileConfig(cfg, tile, i % set.columns, i / set.columns));
  AddBounds(walk);
  AddBounds(solid);
  const std::vector<int> order = LargestFirst(walk, tiles);
  std::vector<TileResult> results(tiles.size());
  const int count = static_cast<int>(results.size());
  ParallelFor(count, NavBuildThreadCount(settings.buildThreads, count), [&](int k) {
    const int i = order[k];
    results[i] = BuildTile(tiles[i], settings, walk, solid, i % set.columns, i / set.columns);
  });

  int maxPolys = 0;
  for (TileResult& r : results) {
    if (r.error) return *r.error;
    maxPolys = std::max(maxPolys, r.tile.polyCount);
    set.tiles.push_back(std::move(r.tile));
  }
  if (maxPolys == 0)
    return std::string(
        "no walkable area is left after eroding by the agent radius; make the floor wider than "
        "2 * agentRadius, lower agentHeight, or check that floor tops are flatter than maxSlope");
  if (IdBits(set.columns * set.rows) + IdBits(maxPolys) > kTileAndPolyIdBits)
    return "a tile holds " + std::to_string(maxPolys) +
           " polygons, too many for the polygon ids; lower tileSize";
  return set;
}

}  // namespace ss
