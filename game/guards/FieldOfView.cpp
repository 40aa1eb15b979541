/*
 * Builds the floor mesh of a guard's vision cone from a fan of rays. LateUpdate decides whether a
 * rebuild is worth its cost; DrawFieldOfView then gathers the nearby obstacles once, casts the
 * rays among them and turns their ends into triangles. The gathered list is shared state: it has
 * to be refreshed before rays are cast from a new position.
 */
#include "game/guards/FieldOfView.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace ss {
namespace {

Vec3 OnFloorPlane(Vec3 p) { return {p.x, 0.f, p.z}; }

// The camera rig may still be clamped after the cones are drawn in this frame.
constexpr float kSeenMargin = 1.f;

}  // namespace

void FieldOfView::Start() {
  viewMesh = std::make_shared<Mesh>("View Mesh");
  // A filter assigned beforehand is kept; the object's own is only the fallback.
  if (!viewMeshFilter) viewMeshFilter = Ref<MeshFilter>(gameObject().GetComponent<MeshFilter>());
  if (viewMeshFilter) viewMeshFilter->mesh = viewMesh;
  camera = Ref<GameObject>(gameObject().scene().Find("MainCamera"));
}

void FieldOfView::LateUpdate() {
  const GameObject* guard = gameObject().parent();
  po1 = OnFloorPlane((guard ? guard->transform() : transform()).position());
  if (!camera) return;
  po2 = OnFloorPlane(camera->transform().position());
  // The distance is tested first, so far cones skip the view test.
  if (Distance(po2, po1) < kRedrawDistance && Seen()) DrawFieldOfView();
}

bool FieldOfView::Seen() const {
  // Before a first drawn frame there is no eye, so LateUpdate rebuilds nothing.
  const Camera* eye = Camera::framesDrawn() ? Camera::Main() : nullptr;
  if (!eye) return false;
  const Vec3 o = transform().position();
  const Vec3 reach{viewRadius + kSeenMargin, 0.f, viewRadius + kSeenMargin};
  return eye->SeesBox(o - reach, o + reach);
}

void FieldOfView::DrawFieldOfView() {
  // nearbyint rounds half to even under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
  int n = static_cast<int>(std::nearbyint(viewAngle * meshResolution));
  // At least one step is forced, which keeps the division below valid and still gives one
  // triangle.
  if (n < 1) {
    static bool warned = false;
    if (!warned)
      Log::Warn("FieldOfView on \"" + gameObject().name() + "\": viewAngle x meshResolution rounds to " +
                std::to_string(n) + "; raise meshResolution so that the cone has at least one ray step");
    warned = true;
    n = 1;
  }
  // An angle of 60 with a resolution of 0.5 gives n = 30 and a step of 2 degrees. At heading 90
  // the 31 rays run from 60 to 120.
  const float step = viewAngle / static_cast<float>(n);
  GatherObstacles();
  const float h = transform().heading();
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;  // u: the share of the full reach, so that a material can fade the far rim
  vertices.reserve(static_cast<size_t>(n) + 2);
  uvs.reserve(static_cast<size_t>(n) + 2);
  // Vertex 0 is the tip of the cone, so ray i ends up at vertex i + 1.
  vertices.emplace_back(0.f);
  uvs.emplace_back(0.f, 0.5f);
  for (int i = 0; i <= n; ++i) {
    const ViewCastInfo ray = CastAmongObstacles(h - viewAngle / 2.f + step * i);
    // Ray ends are world points, but the mesh is stored in the cone's own space.
    vertices.push_back(transform().InverseTransformPoint(ray.point));
    // A ray cut at 4 of 10 units gets 0.4; a radius of 0 would divide by zero, hence the fixed 1.
    uvs.emplace_back(viewRadius > 0.f ? ray.dst / viewRadius : 1.f, 0.5f);
  }
  std::vector<uint32_t> triangles;
  triangles.reserve(3 * static_cast<size_t>(n));
  // For n = 2 the triangles are (0, 1, 2) and (0, 2, 3). The last index is n + 1, the final
  // vertex.
  for (uint32_t j = 0; j < static_cast<uint32_t>(n); ++j)
    triangles.insert(triangles.end(), {0u, j + 1, j + 2});
  if (!viewMesh) return;
  viewMesh->Clear();
  viewMesh->SetVertices(std::move(vertices));
  viewMesh->SetUvs(std::move(uvs));
  viewMesh->SetTriangles(std::move(triangles));
  viewMesh->RecalculateNormals();
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) {
  // A single cast gathers for itself, as the list may date from an earlier position.
  GatherObstacles();
  return CastAmongObstacles(globalAngle);
}

void FieldOfView::GatherObstacles() {
  obstacles_.clear();
  const Vec3 o = transform().position();
  // The box has no height, which suits rays that run level at the cone's own height.
  const Vec3 reach{viewRadius, 0.f, viewRadius};
  Physics::OverlapBox(o - reach, o + reach, obstacles_, obstacleMask);
}

FieldOfView::ViewCastInfo FieldOfView::CastAmongObstacles(float globalAngle) {
  const Vec3 dir = DirFromAngle(globalAngle, true);
  const Vec3 origin = transform().position();
  if (const auto hit = Physics::RaycastAmong(obstacles_, origin, dir, viewRadius))
    return {true, hit->point, hit->distance, globalAngle};
  return {false, origin + dir * viewRadius, viewRadius, globalAngle};
}

Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) {
  // With the cone at heading 30, a local 60 becomes 90, which gives (1, 0, 0); heading 0 points
  // along +z.
  if (!angleIsGlobal) angleInDegrees += transform().heading();
  const float a = angleInDegrees * 0.017453292f;
  return {std::sin(a), 0.f, std::cos(a)};
}

}  // namespace ss
