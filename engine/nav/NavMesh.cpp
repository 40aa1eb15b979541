#include "engine/nav/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/nav/NavTileBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace ss {

static_assert(sizeof(dtPolyRef) <= sizeof(NavPolyRef), "NavPolyRef must hold a Detour polygon id");

namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxVisited = 32;
// A slide that ends this far short of its target, units, is tried again from inside the target's polygon,
// this far in.
constexpr float kSlideTolerance = 1e-4f;
constexpr float kInnerStep = 5e-4f;
// Horizontal half size of the first box a nearest-point search tries, units.
constexpr float kNearBox = 0.05f;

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

struct DtMeshDeleter {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct DtQueryDeleter {
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

}  // namespace

struct NavMesh::Hit {
  dtPolyRef ref;
  Vec3 point;
};

struct NavMesh::Data {
  std::unique_ptr<dtNavMesh, DtMeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, DtQueryDeleter> query;
  dtQueryFilter filter;
  std::vector<int> tileOffsets;  // PolyIndex of each tile's first polygon, by tile index; then the total
  std::vector<int> component;    // connected polygon set of each polygon, by PolyIndex
  Vec3 bmin{0.f}, bmax{0.f};
  // The last FindNearestAnywhere, by the asked point's bits: guards chasing the player replan towards the
  // same goal one after another.
  mutable std::optional<std::pair<Vec3, std::optional<Hit>>> lastAnywhere;
};

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

namespace {

// Index of a polygon among all tiles' polygons, tile by tile.
int PolyIndex(const dtNavMesh& mesh, const std::vector<int>& tileOffsets, dtPolyRef ref) {
  unsigned int salt = 0, tile = 0, poly = 0;
  mesh.decodePolyId(ref, salt, tile, poly);
  return tileOffsets[tile] + static_cast<int>(poly);
}

std::vector<int> TileOffsets(const dtNavMesh& mesh) {
  std::vector<int> offsets(mesh.getMaxTiles() + 1, 0);
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    offsets[t + 1] = offsets[t] + (tile->header ? tile->header->polyCount : 0);
  }
  return offsets;
}

// Connected polygon set of each polygon, by PolyIndex; links cross tile edges.
std::vector<int> ConnectedSets(const dtNavMesh& mesh, const std::vector<int>& tileOffsets) {
  std::vector<int> component(tileOffsets.back(), -1);
  std::vector<dtPolyRef> stack;
  int next = 0;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* seedTile = mesh.getTile(t);
    if (!seedTile->header) continue;
    for (int p = 0; p < seedTile->header->polyCount; ++p) {
      if (component[tileOffsets[t] + p] >= 0) continue;
      component[tileOffsets[t] + p] = next;
      stack.push_back(mesh.getPolyRefBase(seedTile) | static_cast<dtPolyRef>(p));
      while (!stack.empty()) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(stack.back(), &tile, &poly);
        stack.pop_back();
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
          const dtPolyRef ref = tile->links[l].ref;
          int& c = component[PolyIndex(mesh, tileOffsets, ref)];
          if (c < 0) {
            c = next;
            stack.push_back(ref);
          }
        }
      }
      ++next;
    }
  }
  return component;
}

}  // namespace

NavBuildStatus NavMesh::Build(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                              const NavBuildSettings& settings) {
  data_.reset();
  auto built = BuildNavTiles(walkable, obstacles, settings);
  if (const std::string* error = std::get_if<std::string>(&built)) return Failure(*error);
  NavTileSet& set = std::get<NavTileSet>(built);

  dtNavMeshParams params{};
  params.orig[0] = set.origin.x;
  params.orig[1] = set.origin.y;
  params.orig[2] = set.origin.z;
  params.tileWidth = set.tileWidth;
  params.tileHeight = set.tileDepth;
  params.maxTiles = static_cast<int>(set.tiles.size());
  for (const NavTile& tile : set.tiles) params.maxPolys = std::max(params.maxPolys, tile.polyCount);

  auto data = std::make_unique<Data>();
  data->mesh.reset(dtAllocNavMesh());
  if (!data->mesh || dtStatusFailed(data->mesh->init(&params)))
    return Failure("initialising the Detour mesh failed");
  // Tiles go in in grid order, so polygon ids are the same on every build.
  for (NavTile& tile : set.tiles) {
    if (!tile.bytes) continue;
    // The mesh takes ownership of the bytes only when the tile is added.
    if (dtStatusFailed(data->mesh->addTile(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
      return Failure("adding a tile to the Detour mesh failed");
    tile.bytes.release();
  }
  data->query.reset(dtAllocNavMeshQuery());
  if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), kMaxSearchNodes)))
    return Failure("initialising the Detour query failed");
  data->tileOffsets = TileOffsets(*data->mesh);
  data->component = ConnectedSets(*data->mesh, data->tileOffsets);
  data->bmin = set.origin;
  data->bmax = set.bmax;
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
  const auto search = [&](Vec3 box, bool& over) -> std::optional<Hit> {
    const Vec3 clippedLo = glm::max(p - box, lo), clippedHi = glm::min(p + box, hi);
    const Vec3 reach = glm::max(glm::abs(clippedLo - from), glm::abs(clippedHi - from));
    dtPolyRef ref = 0;
    Vec3 point = from;
    const dtStatus status =
        data_->query->findNearestPoly(&from.x, &reach.x, &data_->filter, &ref, &point.x, &over);
    if (dtStatusFailed(status) || ref == 0) return std::nullopt;
    return Hit{ref, point};
  };
  bool over = false;
  // Detour answers a point over a polygon within climbing height (its nearest distance, 0) with the first
  // such polygon of its search, and every one of them is in a box just around the point: that small box gives
  // the same answer for far less work.
  if (from == p && ext.x > kNearBox && ext.z > kNearBox) {
    const auto near = search({kNearBox, ext.y, kNearBox}, over);
    if (near && over && !(std::abs(from.y - near->point.y) - Climb(near->ref) > 0.f)) return near;
  }
  auto hit = search(ext, over);
  if (!hit) return std::nullopt;
  if (from != p && glm::any(glm::greaterThan(glm::abs(hit->point - p), ext))) return std::nullopt;
  return hit;
}

float NavMesh::Climb(NavPolyRef ref) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  data_->mesh->getTileAndPolyByRefUnsafe(static_cast<dtPolyRef>(ref), &tile, &poly);
  return tile->header->walkableClimb;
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
  auto& last = data_->lastAnywhere;
  if (last && std::memcmp(&last->first, &p, sizeof p) == 0) return last->second;
  const auto search = [&]() -> std::optional<Hit> {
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
  };
  last.emplace(p, search());
  return last->second;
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
  path.goal = goal->point;
  return path;
}

bool NavMesh::HasCompletePath(Vec3 from, Vec3 to) const {
  auto start = FindNearest(from, kDefaultSearchHalfExtents);
  auto goal = FindOnMesh(to, kOnMeshHorizontalTolerance);
  if (!start || !goal) return false;
  const auto index = [&](dtPolyRef ref) { return PolyIndex(*data_->mesh, data_->tileOffsets, ref); };
  return data_->component[index(start->ref)] == data_->component[index(goal->ref)];
}

std::optional<Vec3> NavMesh::InnerPoint(Vec3 p) const {
  auto hit = FindOnMesh(p, kSlideTolerance);
  if (!hit) return std::nullopt;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  data_->mesh->getTileAndPolyByRefUnsafe(hit->ref, &tile, &poly);
  Vec3 centre(0.f);
  for (int i = 0; i < poly->vertCount; ++i) {
    const float* v = &tile->verts[poly->verts[i] * 3];
    centre += Vec3(v[0], v[1], v[2]) / static_cast<float>(poly->vertCount);
  }
  const Vec3 inward = Vec3(centre.x - hit->point.x, 0.f, centre.z - hit->point.z);
  const float length = glm::length(inward);
  if (!(length > kInnerStep)) return hit->point;
  return hit->point + inward * (kInnerStep / length);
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
  if (HorizontalDistance(result, to) > kSlideTolerance) {
    // Detour's slide takes a tile edge that is linked over part of its length as open along all of it, so
    // a target on the unlinked part, which only the other side's polygon holds, stops the move dead. A
    // target on the mesh is tried again from just inside its own polygon; both slides stay on the mesh.
    if (auto inner = InnerPoint(to)) {
      Vec3 retry = start;
      int retryCount = 0;
      std::array<dtPolyRef, kMaxVisited> retryVisited;
      if (dtStatusSucceed(data_->query->moveAlongSurface(static_cast<dtPolyRef>(visited[0]), &start.x,
                                                         &inner->x, &data_->filter, &retry.x,
                                                         retryVisited.data(), &retryCount, kMaxVisited)) &&
          retryCount > 0 && HorizontalDistance(retry, to) < HorizontalDistance(result, to)) {
        result = retry;
        polyRef = retryVisited[retryCount - 1];
      }
    }
  }
  // The move is planar; put the result back on the surface.
  float height = result.y;
  if (dtStatusSucceed(data_->query->getPolyHeight(static_cast<dtPolyRef>(polyRef), &result.x, &height)))
    result.y = height;
  return result;
}

}  // namespace ss
