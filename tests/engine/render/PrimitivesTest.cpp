/*
 * Builds basic shapes and checks the mesh data itself, with no renderer involved. One table of
 * shapes feeds both the test of array sizes and extents and the test of normals and winding, so a
 * shape added to the table gets both. The remaining tests cover what the table cannot: radial
 * sphere normals, and normals computed again from positions and indices.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ss {
namespace {

struct PrimitiveCase {
  std::string name;
  std::function<MeshData()> make;
  Vec3 halfExtents;  // expected bounding box half size
};

std::vector<PrimitiveCase> Cases() {
  return {
      {"Box",
       [] {
         return primitives::Box({2.f, 1.f, 4.f});
       },
       {1.f, 0.5f, 2.f}},
      {"Plane",
       [] {
         return primitives::Plane({3.f, 5.f});
       },
       {1.5f, 0.f, 2.5f}},
      {"Cylinder", [] { return primitives::Cylinder(0.5f, 2.f, 12); }, {0.5f, 1.f, 0.5f}},
      {"Capsule", [] { return primitives::Capsule(0.5f, 3.f, 12); }, {0.5f, 1.5f, 0.5f}},
      {"ShortCapsuleIsASphere", [] { return primitives::Capsule(0.5f, 0.5f, 8); }, {0.5f, 0.5f, 0.5f}},
      {"Sphere", [] { return primitives::Sphere(2.f, 16); }, {2.f, 2.f, 2.f}},
  };
}

TEST(Primitives, EveryShapeIsCentredWithConsistentArraysAndExpectedExtents) {
  for (const PrimitiveCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const MeshData mesh = c.make();
    ASSERT_FALSE(mesh.positions.empty());
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.positions.size());
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : mesh.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(hi[axis], c.halfExtents[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(lo[axis], -c.halfExtents[axis], 1e-4f) << "axis " << axis;
    }
  }
}

// Culling keeps faces whose winding agrees with the outward normal, so both must point out.
TEST(Primitives, NormalsAndTriangleWindingPointOutwards) {
  for (const PrimitiveCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const MeshData mesh = c.make();
    int triangles = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                 c3 = mesh.positions[mesh.indices[t + 2]];
      const Vec3 face = glm::cross(b - a, c3 - a);
      // The cross product is twice the triangle's area in length. A zero one has no direction, and
      // normalizing it further down would give NaN, so the test stops here.
      ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t / 3;
      // The shapes are convex and centred on the origin, so the direction from the origin to a
      // triangle's middle points out of the solid.
      const Vec3 centroid = (a + b + c3) / 3.f;
      // A plane has no inside: its outside is +y.
      const Vec3 outward = c.name == "Plane" ? kUp : centroid;
      EXPECT_GT(glm::dot(face, outward), 0.f) << "triangle " << t / 3 << " winds inwards";
      for (int k = 0; k < 3; ++k) {
        const Vec3 n = mesh.normals[mesh.indices[t + k]];
        EXPECT_NEAR(glm::length(n), 1.f, 1e-4f);
        // Only the same side is asked for, since a smooth normal on a curved shape leans away from
        // the flat face.
        EXPECT_GT(glm::dot(n, glm::normalize(face)), 0.f)
            << "normal disagrees with winding, triangle " << t / 3;
      }
      ++triangles;
    }
    EXPECT_GT(triangles, 1);
  }
}

TEST(Primitives, SphereVerticesLieOnTheRadiusAndNormalsAreRadial) {
  const MeshData mesh = primitives::Sphere(1.5f, 12);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(mesh.positions[i]), 1.5f, 1e-4f);
    EXPECT_GT(glm::dot(mesh.normals[i], glm::normalize(mesh.positions[i])), 0.999f);
  }
}

TEST(Primitives, RecomputeNormalsRestoresTheShapesOwnFaceNormals) {
  MeshData box = primitives::Box({1.f, 2.f, 3.f});
  const std::vector<Vec3> original = box.normals;
  // The normals are wiped first, so a function that did nothing would fail.
  box.normals.assign(box.normals.size(), Vec3(0.f, 0.f, 0.f));
  RecomputeNormals(box);
  for (size_t i = 0; i < original.size(); ++i) EXPECT_GT(glm::dot(box.normals[i], original[i]), 0.9999f);
}

TEST(Primitives, RecomputeNormalsIgnoresOutOfRangeIndices) {
  MeshData mesh;
  // With edges (0, 0, 1) and (1, 0, 0) the cross product is (0, 1, 0), so the one valid triangle
  // faces +y.
  mesh.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  // The second triangle names vertex 7 of 3; it must add nothing and must not be read.
  mesh.indices = {0, 1, 2, 0, 1, 7};
  RecomputeNormals(mesh);
  ASSERT_EQ(mesh.normals.size(), 3u);
  for (const Vec3& n : mesh.normals) EXPECT_NEAR(n.y, 1.f, 1e-5f);
}

}  // namespace
}  // namespace ss
