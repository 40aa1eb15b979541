#pragma once
// Shared test level: a 40 x 80 floor split by a wall with a gap, a closed room and a crate.
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace ss::navtest {

/// Axis-aligned box from its centre and half size.
inline NavBox Box(Vec3 center, Vec3 halfExtents) { return {center, Quat(1.f, 0.f, 0.f, 0.f), halfExtents}; }

/// Floor top at y = 0, x in [-20, 20], z in [-40, 40].
inline NavBox Floor() { return Box({0.f, -0.5f, 0.f}, {20.f, 0.5f, 40.f}); }

/// The wall's open end is at x = 12; the gap runs to the floor's edge at x = 20.
inline constexpr float kGapStartX = 12.f;
/// Inside the closed room.
inline constexpr Vec3 kInsideRoom{-10.f, 0.f, -25.f};
/// Inside the 4 x 4 crate, which spans x in [8, 12] and z in [-27, -23].
inline constexpr Vec3 kInsideCrate{10.f, 0.f, -25.f};
/// Open floor north of the wall.
inline constexpr Vec3 kOpenPoint{5.f, 0.f, 20.f};

inline std::vector<NavBox> Obstacles() {
  return {
      Box({kGapStartX - 16.f, 1.5f, 0.f}, {16.f, 1.5f, 0.25f}),  // wall along z = 0 from x = -20 to 12
      Box({-13.f, 1.5f, -25.f}, {0.2f, 1.5f, 3.2f}),             // room: west, east, south, north walls
      Box({-7.f, 1.5f, -25.f}, {0.2f, 1.5f, 3.2f}),
      Box({-10.f, 1.5f, -28.f}, {3.2f, 1.5f, 0.2f}),
      Box({-10.f, 1.5f, -22.f}, {3.2f, 1.5f, 0.2f}),
      Box({10.f, 1.f, -25.f}, {2.f, 1.f, 2.f}),  // crate
  };
}

/// Builds the level into `mesh`; returns the build status.
inline NavBuildStatus BuildLevel(NavMesh& mesh, const NavBuildSettings& settings = {}) {
  return mesh.Build({Floor()}, Obstacles(), settings);
}

inline float Horizontal(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace ss::navtest
