#pragma once
// Run-time navigation mesh: built from the level's boxes with Recast, queried with Detour.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ss {

/// An oriented box in world space (units); the input shape of a navigation mesh build.
struct NavBox {
  Vec3 center{0.f};                   ///< World-space centre, units.
  Quat rotation{1.f, 0.f, 0.f, 0.f};  ///< World-space orientation.
  Vec3 halfExtents{0.5f};             ///< Half size along the box's own axes, units [limit: >= 0].
};

/// How the walkable cells are cut into regions before polygons are made.
enum class NavRegionMethod {
  Watershed,  ///< Tidy, roughly round polygons and the best paths; about a quarter slower to build.
  Monotone,   ///< Fastest, but long thin polygons make paths wander more.
};

/// Parameters of a navigation mesh build. Voxel-based values are rounded to whole cells.
struct NavBuildSettings {
  float agentRadius = 0.5f;      ///< Clearance kept from walls and crates, units [limit: >= 0].
  float agentHeight = 2.0f;      ///< Headroom the agent needs, units [limit: > 0].
  float maxClimb = 0.4f;         ///< Highest step the agent walks up, units [limit: >= 0].
  float maxSlope = 45.f;         ///< Steepest walkable surface, degrees [limit: 0..90].
  float cellSize = 0.3f;         ///< Horizontal voxel size, units [limit: > 0]; build time ~ 1 / cellSize².
  float cellHeight = 0.1f;       ///< Vertical voxel size, units [limit: > 0].
  float regionMinArea = 1.f;     ///< Islands smaller than this are dropped, units² [limit: >= 0].
  float regionMergeArea = 10.f;  ///< Regions smaller than this merge into neighbours, units² [limit: >= 0].
  float edgeMaxLength = 12.f;    ///< Longest polygon border edge, units; 0 = unlimited.
  float edgeMaxError = 1.3f;     ///< How far a border may stray from the voxel outline, cells [limit: >= 0].
  float detailSampleDistance = 6.f;  ///< Height sample spacing of the detail mesh, cells; < 1 = none.
  float detailMaxError = 1.f;        ///< Allowed height error of the detail mesh, cell heights [limit: >= 0].
  NavRegionMethod regionMethod = NavRegionMethod::Watershed;  ///< See NavRegionMethod.
  /// Side of a square build tile, cells; 0 = one tile for the whole level. Tiles build independently
  /// (on buildThreads) at the cost of a border of agentRadius + 3 cells each; polygons split at tile edges.
  int tileSize = 0;
  /// Threads building tiles at once, the caller's included; 0 = one per core this process may use. Never
  /// more than the tiles; the page builds on its one thread. Every count gives the same mesh.
  int buildThreads = 1;
};

/// Outcome of NavMesh::Build: Ok, or Failed with a message that says how to fix the input.
struct NavBuildStatus {
  /// Whether the build succeeded.
  enum class Code { Ok, Failed };
  Code code = Code::Ok;  ///< Ok or Failed.
  std::string message;   ///< Empty when Ok; otherwise what went wrong and what to change.
  /// True when the build succeeded.
  bool IsOk() const { return code == Code::Ok; }
};

/// A path over the mesh: the corner points an agent walks through, start first.
struct NavPath {
  /// Complete: ends at the goal. Partial: the goal cannot be reached (or is off the mesh), the path
  /// ends at the nearest reachable point. Failed: no mesh, or the start is off the mesh.
  enum class Status { Complete, Partial, Failed };
  Status status = Status::Failed;  ///< See Status.
  std::vector<Vec3> corners;  ///< First = start point on the mesh, last = end of the path; empty when Failed.
  Vec3 goal{0.f};  ///< The mesh point nearest the asked end (NearestPointAnywhere); unset when Failed.
};

/// Detour polygon id, cached by moving agents to keep MoveAlongSurface cheap; 0 = none.
using NavPolyRef = std::uint64_t;

/// A navigation mesh over the walkable tops of boxes, eroded around obstacles. Main thread only (a build
/// may use worker threads of its own, finished when Build returns).
class NavMesh {
 public:
  /// Horizontal distance within which a point counts as on the mesh for HasCompletePath, units.
  static constexpr float kOnMeshHorizontalTolerance = 0.3f;
  /// Vertical distance within which a point counts as on the mesh (HasCompletePath, IsOnMesh), units.
  static constexpr float kOnMeshVerticalTolerance = 1.0f;
  /// Default search box half size of NearestPoint, units.
  static constexpr Vec3 kDefaultSearchHalfExtents{2.f, 4.f, 2.f};

  /// An empty mesh: every query fails until Build succeeds.
  NavMesh();
  /// Frees the Detour mesh.
  ~NavMesh();
  /// Moves the mesh; polygon ids cached by agents stay valid.
  NavMesh(NavMesh&&) noexcept;
  /// Moves the mesh, freeing the old one.
  NavMesh& operator=(NavMesh&&) noexcept;
  /// Not copyable: the Detour mesh is large and owned once.
  NavMesh(const NavMesh&) = delete;
  /// Not copyable.
  NavMesh& operator=(const NavMesh&) = delete;

  /// Builds the mesh from floor boxes (their tops are walkable) and solid obstacles; replaces the old
  /// mesh. On failure the mesh is left empty and the status says why. Takes milliseconds: call at level load.
  NavBuildStatus Build(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                       const NavBuildSettings& settings);
  /// True after a successful Build.
  bool HasMesh() const;
  /// Number of polygons in the mesh; 0 when empty.
  int PolyCount() const;

  /// Closest mesh point to p within p ± searchHalfExtents (units); empty when none is that near or an input
  /// is not finite. Bounded work for any input; beyond a margin of the mesh's size, "closest" is measured
  /// from the point where p's direction meets that margin.
  std::optional<Vec3> NearestPoint(Vec3 p, Vec3 searchHalfExtents = kDefaultSearchHalfExtents) const;
  /// Closest mesh point to p however far p is (inside a crate, beyond the arena, 1e38 away); empty only
  /// without a mesh or for a point that is not finite. Bounded work, as NearestPoint.
  std::optional<Vec3> NearestPointAnywhere(Vec3 p) const;
  /// True when a mesh point lies within `tolerance` units horizontally and kOnMeshVerticalTolerance
  /// vertically.
  bool IsOnMesh(Vec3 p, float tolerance) const;

  /// Path from `from` (snapped within kDefaultSearchHalfExtents) towards `to` (snapped anywhere); see
  /// NavPath.
  NavPath FindPath(Vec3 from, Vec3 to) const;
  /// True when `to` is on the mesh (IsOnMesh with kOnMeshHorizontalTolerance) and connected to `from`.
  bool HasCompletePath(Vec3 from, Vec3 to) const;

  /// Slides from `from` towards `to` along the mesh surface; returns the point reached (`from` without a
  /// mesh).
  Vec3 MoveAlongSurface(Vec3 from, Vec3 to) const;
  /// As above, reusing polyRef as the polygon under `from` (re-found when stale) and updating it to the
  /// end's.
  Vec3 MoveAlongSurface(Vec3 from, Vec3 to, NavPolyRef& polyRef) const;

 private:
  struct Data;
  struct Hit;
  std::optional<Hit> FindNearest(Vec3 p, Vec3 halfExtents) const;
  std::optional<Hit> FindNearestAnywhere(Vec3 p) const;
  std::optional<Hit> FindOnMesh(Vec3 p, float horizontalTolerance) const;
  bool Contains(NavPolyRef ref, Vec3 p) const;
  float Climb(NavPolyRef ref) const;
  std::optional<Vec3> InnerPoint(Vec3 p) const;

  std::unique_ptr<Data> data_;
};

}  // namespace ss

// The Recast side of a build (voxels, regions, polygons, tiles) is in NavTileBuilder.cpp.
//
// Reachability for HasCompletePath comes from connected polygon sets computed at build time, so the
// test costs two nearest-polygon lookups and no search.
