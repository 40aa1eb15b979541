#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace ss {

static_assert(sizeof(dtPolyRef) <= sizeof(NavPolyRef), "NavPolyRef must hold a Detour polygon id");

namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxVisited = 32;
// Above this many cells on a side one tile gets too big for the polygon mesh's 16-bit vertices.
constexpr int kMaxGridCells = 4096;
constexpr unsigned short kWalkableFlag = 1;

// A failed build is logged as well as returned: the level loader only checks IsOk().
NavBuildStatus Failure(std::string message) {
  Log::Warn("navigation mesh build failed: " + message);
  return {NavBuildStatus::Code::Failed, std::move(message)};
}

float HorizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The point moved onto a margin of the mesh's own size around its bounds, when it lies beyond it.
Vec3 ClampToMargin(Vec3 p, Vec3 lo, Vec3 hi) {
  const Vec3 margin = hi - lo + Vec3(1.f);
  return glm::clamp(p, lo - margin, hi + margin);
}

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
struct DtMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct DtQueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Triangle soup of boxes with per-triangle area ids, wound so Recast sees outward normals.
struct Soup {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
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
             rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    case NavRegionMethod::Monotone:
      return rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  }
  return false;
}

}  // namespace

struct NavMesh::Data {
  std::unique_ptr<dtNavMesh, DtMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, DtQueryDeleter> query;
  dtQueryFilter filter;
  std::vector<int> component;  // connected polygon set of each polygon index
  Vec3 bmin{0.f}, bmax{0.f};
};

struct NavMesh::Hit {
  dtPolyRef ref;
  Vec3 point;
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

namespace {

struct PolyMeshes {
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail;
};

// Runs Recast from triangles to polygons; returns an error message on failure.
std::optional<std::string> RunRecast(rcContext& ctx, const rcConfig& cfg, const NavBuildSettings& s,
                                     const Soup& walk, const Soup& solid, PolyMeshes& out) {
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return "out of memory for the voxel grid; raise cellSize";
  for (const Soup* soup : {&walk, &solid}) {
    if (soup->tris.empty()) continue;
    if (!rcRasterizeTriangles(&ctx, soup->verts.data(), static_cast<int>(soup->verts.size() / 3),
                              soup->tris.data(), soup->areas.data(), static_cast<int>(soup->areas.size()),
                              *hf, cfg.walkableClimb))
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
  if (cset->nconts == 0)
    return "no walkable area is left after eroding by the agent radius; make the floor wider than "
           "2 * agentRadius, lower agentHeight, or check that floor tops are flatter than maxSlope";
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

std::vector<int> ConnectedSets(const dtNavMesh& mesh) {
  const dtMeshTile* tile = mesh.getTile(0);
  const int count = tile->header->polyCount;
  std::vector<int> component(count, -1);
  std::vector<int> stack;
  int next = 0;
  for (int seed = 0; seed < count; ++seed) {
    if (component[seed] >= 0) continue;
    component[seed] = next;
    stack.push_back(seed);
    while (!stack.empty()) {
      const dtPoly& poly = tile->polys[stack.back()];
      stack.pop_back();
      for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        const int n = static_cast<int>(mesh.decodePolyIdPoly(tile->links[l].ref));
        if (component[n] < 0) {
          component[n] = next;
          stack.push_back(n);
        }
      }
    }
    ++next;
  }
  return component;
}

}  // namespace

NavBuildStatus NavMesh::Build(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                              const NavBuildSettings& settings) {
  data_.reset();
  if (walkable.empty()) return Failure("no walkable boxes given; pass the floor boxes as walkable");
  if (auto bad = CheckSettings(settings)) return Failure("bad settings: " + *bad);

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
    return Failure("the floor spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                   " cells; raise cellSize so neither side exceeds " + std::to_string(kMaxGridCells));
  if (cfg.width < 1 || cfg.height < 1) return Failure("the walkable boxes have no horizontal extent");

  PolyMeshes meshes;
  if (auto error = RunRecast(ctx, cfg, settings, walk, solid, meshes)) return Failure(*error);
  rcPolyMesh& pm = *meshes.poly;
  if (pm.npolys == 0) return Failure("no walkable polygons were made; widen the floor or lower agentRadius");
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
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* navData = nullptr;
  int navDataSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navDataSize))
    return Failure("packing the mesh failed: too many vertices; raise cellSize or split the level");

  auto data = std::make_unique<Data>();
  data->mesh.reset(dtAllocNavMesh());
  // The mesh takes ownership of navData only when init succeeds.
  if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
    dtFree(navData);
    return Failure("initialising the Detour mesh failed");
  }
  data->query.reset(dtAllocNavMeshQuery());
  if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), kMaxSearchNodes)))
    return Failure("initialising the Detour query failed");
  data->component = ConnectedSets(*data->mesh);
  data->bmin = {pm.bmin[0], pm.bmin[1], pm.bmin[2]};
  data->bmax = {pm.bmax[0], pm.bmax[1], pm.bmax[2]};
  data_ = std::move(data);
  return {};
}

bool NavMesh::HasMesh() const { return data_ != nullptr; }

int NavMesh::PolyCount() const { return data_ ? static_cast<int>(data_->component.size()) : 0; }

std::optional<NavMesh::Hit> NavMesh::FindNearest(Vec3 p, Vec3 halfExtents) const {
  if (!data_ || !Finite(p) || !Finite(halfExtents)) return std::nullopt;
  const Vec3 ext = glm::max(halfExtents, Vec3(0.f));
  const Vec3 lo = data_->bmin, hi = data_->bmax;
  if (glm::any(glm::lessThan(p + ext, lo)) || glm::any(glm::greaterThan(p - ext, hi))) return std::nullopt;
  // Detour visits every tile cell its search box covers, so a box much larger than the mesh spins and
  // one beyond int range overflows. Only the part of the box over the mesh matters; a point far outside is
  // searched from the edge of a margin around the mesh, and the answer must still lie in its box.
  const Vec3 from = ClampToMargin(p, lo, hi);
  const Vec3 clippedLo = glm::max(p - ext, lo), clippedHi = glm::min(p + ext, hi);
  const Vec3 reach = glm::max(glm::abs(clippedLo - from), glm::abs(clippedHi - from));
  dtPolyRef ref = 0;
  Vec3 point = from;
  const dtStatus status = data_->query->findNearestPoly(&from.x, &reach.x, &data_->filter, &ref, &point.x);
  if (dtStatusFailed(status) || ref == 0) return std::nullopt;
  if (from != p && glm::any(glm::greaterThan(glm::abs(point - p), ext))) return std::nullopt;
  return Hit{ref, point};
}

std::optional<NavMesh::Hit> NavMesh::FindOnMesh(Vec3 p, float horizontalTolerance) const {
  const float h = std::max(horizontalTolerance, 0.f);
  auto hit = FindNearest(p, {h, kOnMeshVerticalTolerance, h});
  if (!hit || HorizontalDistance(hit->point, p) > h ||
      std::abs(hit->point.y - p.y) > kOnMeshVerticalTolerance)
    return std::nullopt;
  return hit;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 p, Vec3 searchHalfExtents) const {
  auto hit = FindNearest(p, searchHalfExtents);
  return hit ? std::optional<Vec3>(hit->point) : std::nullopt;
}

std::optional<NavMesh::Hit> NavMesh::FindNearestAnywhere(Vec3 p) const {
  if (!data_ || !Finite(p)) return std::nullopt;
  // Beyond the margin the nearest point hardly changes, and the search boxes stay the mesh's size.
  const Vec3 from = ClampToMargin(p, data_->bmin, data_->bmax);
  // Search near the point first: anything closer than a hit at distance d lies within a box of half size
  // d, so the whole mesh is only searched when nothing is near at all.
  auto hit = FindNearest(from, kDefaultSearchHalfExtents);
  if (!hit)
    return FindNearest(from,
                       glm::max(glm::abs(from - data_->bmin), glm::abs(from - data_->bmax)) + Vec3(1.f));
  const float d = Distance(hit->point, from);
  const Vec3& box = kDefaultSearchHalfExtents;
  if (d <= std::min({box.x, box.y, box.z})) return hit;
  return FindNearest(from, Vec3(d + 0.01f));
}

std::optional<Vec3> NavMesh::NearestPointAnywhere(Vec3 p) const {
  auto hit = FindNearestAnywhere(p);
  return hit ? std::optional<Vec3>(hit->point) : std::nullopt;
}

bool NavMesh::IsOnMesh(Vec3 p, float tolerance) const { return FindOnMesh(p, tolerance).has_value(); }

NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
  NavPath path;
  auto start = FindNearest(from, kDefaultSearchHalfExtents);
  if (!start) return path;
  auto goal = FindNearestAnywhere(to);
  if (!goal) return path;

  std::array<dtPolyRef, kMaxPathPolys> polys;
  int polyCount = 0;
  const dtStatus status = data_->query->findPath(start->ref, goal->ref, &start->point.x, &goal->point.x,
                                                 &data_->filter, polys.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  const bool reached = polys[polyCount - 1] == goal->ref && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  Vec3 end = goal->point;
  if (!reached) data_->query->closestPointOnPoly(polys[polyCount - 1], &goal->point.x, &end.x, nullptr);

  std::array<float, kMaxCorners * 3> corners;
  int cornerCount = 0;
  const dtStatus straight =
      data_->query->findStraightPath(&start->point.x, &end.x, polys.data(), polyCount, corners.data(),
                                     nullptr, nullptr, &cornerCount, kMaxCorners);
  if (dtStatusFailed(straight) || cornerCount == 0) return path;
  path.corners.reserve(cornerCount);
  for (int i = 0; i < cornerCount; ++i)
    path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  const bool goalOnMesh = HorizontalDistance(goal->point, to) <= kOnMeshHorizontalTolerance &&
                          std::abs(goal->point.y - to.y) <= kOnMeshVerticalTolerance;
  const bool complete = reached && goalOnMesh && !dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
  path.status = complete ? NavPath::Status::Complete : NavPath::Status::Partial;
  return path;
}

bool NavMesh::HasCompletePath(Vec3 from, Vec3 to) const {
  auto start = FindNearest(from, kDefaultSearchHalfExtents);
  auto goal = FindOnMesh(to, kOnMeshHorizontalTolerance);
  if (!start || !goal) return false;
  const auto& component = data_->component;
  return component[data_->mesh->decodePolyIdPoly(start->ref)] ==
         component[data_->mesh->decodePolyIdPoly(goal->ref)];
}

bool NavMesh::Contains(NavPolyRef ref, Vec3 p) const {
  const auto polyRef = static_cast<dtPolyRef>(ref);
  if (ref == 0 || polyRef != ref || !data_->mesh->isValidPolyRef(polyRef)) return false;
  Vec3 closest;
  bool over = false;
  if (dtStatusFailed(data_->query->closestPointOnPoly(polyRef, &p.x, &closest.x, &over))) return false;
  return over && std::abs(closest.y - p.y) <= kOnMeshVerticalTolerance;
}

Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 to) const {
  NavPolyRef ref = 0;
  return MoveAlongSurface(from, to, ref);
}

Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 to, NavPolyRef& polyRef) const {
  if (!data_) return from;
  Vec3 start = from;
  if (!Contains(polyRef, from)) {
    auto hit = FindNearest(from, kDefaultSearchHalfExtents);
    if (!hit) return from;
    polyRef = hit->ref;
    start = hit->point;
  }
  std::array<dtPolyRef, kMaxVisited> visited;
  int visitedCount = 0;
  Vec3 result = start;
  const dtStatus status =
      data_->query->moveAlongSurface(static_cast<dtPolyRef>(polyRef), &start.x, &to.x, &data_->filter,
                                     &result.x, visited.data(), &visitedCount, kMaxVisited);
  if (dtStatusFailed(status) || visitedCount == 0) return start;
  polyRef = visited[visitedCount - 1];
  // The move is planar; put the result back on the surface.
  float height = result.y;
  if (dtStatusSucceed(data_->query->getPolyHeight(visited[visitedCount - 1], &result.x, &height)))
    result.y = height;
  return result;
}

}  // namespace ss
