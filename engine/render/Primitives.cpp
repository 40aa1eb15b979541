#include "engine/render/Primitives.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ss::primitives {

namespace {

constexpr float kPi = 3.14159265358979f;

// One point of a surface of revolution's profile: distance from the y axis, height, and the
// normal's (outward, up) components in the profile plane.
struct ProfilePoint {
  float r, y, nr, ny;
};

// Sweeps a top-to-bottom profile once around the y axis, clockwise seen from above.
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  assert(segments >= 3 && profile.size() >= 2);
  MeshData mesh;
  const int columns = segments + 1;  // the seam is doubled so the texture wraps once
  const int rows = static_cast<int>(profile.size());
  for (int k = 0; k < rows; ++k) {
    const ProfilePoint& p = profile[k];
    for (int j = 0; j < columns; ++j) {
      const float theta = 2.f * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
      const float s = std::sin(theta), c = std::cos(theta);
      mesh.positions.emplace_back(p.r * s, p.y, p.r * c);
      mesh.normals.push_back(Normalized(Vec3(p.nr * s, p.ny, p.nr * c)));
      mesh.uvs.emplace_back(static_cast<float>(j) / segments, static_cast<float>(k) / (rows - 1));
    }
  }
  for (int k = 0; k + 1 < rows; ++k) {
    const ProfilePoint &p0 = profile[k], &p1 = profile[k + 1];
    if (p0.r == p1.r && p0.y == p1.y) continue;  // a hard edge: same place, new normal
    for (int j = 0; j < segments; ++j) {
      const uint32_t a = k * columns + j, b = a + 1, c = a + columns, d = c + 1;
      if (p0.r > 0.f) mesh.indices.insert(mesh.indices.end(), {a, c, b});
      if (p1.r > 0.f) mesh.indices.insert(mesh.indices.end(), {b, c, d});
    }
  }
  return mesh;
}

// Profile of a hemisphere-capped tube; halfLength is the straight part's half height.
std::vector<ProfilePoint> RoundProfile(float radius, float halfLength, int rings) {
  std::vector<ProfilePoint> profile;
  const int half = std::max(rings / 2, 1);
  for (int i = 0; i <= rings; ++i) {
    const float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
    const float offset = i <= half ? halfLength : -halfLength;
    const float nr = std::sin(phi), ny = std::cos(phi);
    profile.push_back({radius * (i == 0 || i == rings ? 0.f : nr), radius * ny + offset, nr, ny});
    if (i == half && halfLength > 0.f) profile.push_back({radius * nr, radius * ny - halfLength, nr, ny});
  }
  return profile;
}

}  // namespace

MeshData Box(Vec3 size) {
  MeshData mesh;
  const Vec3 half = size * 0.5f;
  const Vec3 normals[6] = {kRight, -kRight, kUp, -kUp, kForward, -kForward};
  const Vec3 tangents[6] = {kForward, -kForward, kRight, kRight, -kRight, kRight};
  for (int f = 0; f < 6; ++f) {
    const Vec3 n = normals[f], u = tangents[f], v = glm::cross(n, u);  // cross(u, v) = n
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const Vec2& c : corners) {
      mesh.positions.push_back((n + u * c.x + v * c.y) * half);
      mesh.normals.push_back(n);
      mesh.uvs.emplace_back((c.x + 1.f) * 0.5f, (c.y + 1.f) * 0.5f);
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  return mesh;
}

MeshData Plane(Vec2 size) {
  MeshData mesh;
  const Vec2 half = size * 0.5f;
  // u runs along +x and v along -z, so an image's top row lies on the far (+z) edge.
  mesh.positions = {{-half.x, 0, half.y}, {half.x, 0, half.y}, {half.x, 0, -half.y}, {-half.x, 0, -half.y}};
  mesh.normals.assign(4, kUp);
  mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

MeshData Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  return Lathe({{0, h, 0, 1},
                {radius, h, 0, 1},
                {radius, h, 1, 0},
                {radius, -h, 1, 0},
                {radius, -h, 0, -1},
                {0, -h, 0, -1}},
               std::max(segments, 3));
}

MeshData Capsule(float radius, float height, int segments) {
  segments = std::max(segments, 4);
  const int rings = std::max(segments / 2 + segments / 2 % 2, 2);  // even, so a ring sits on the equator
  const float halfLength = std::max(height * 0.5f - radius, 0.f);
  return Lathe(RoundProfile(radius, halfLength, rings), segments);
}

MeshData Sphere(float radius, int segments) {
  segments = std::max(segments, 4);
  return Lathe(RoundProfile(radius, 0.f, std::max(segments / 2, 2)), segments);
}

}  // namespace ss::primitives
