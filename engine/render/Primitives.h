#pragma once
#include "engine/render/MeshData.h"

/// Mesh generators for the shapes levels and figures are built from; all are centred on the origin,
/// with outward normals and outward-facing (front) triangles.
namespace ss::primitives {

/// Axis-aligned box of `size` (units, each > 0), 24 vertices with hard edges.
MeshData Box(Vec3 size = Vec3(1.f));
/// Flat rectangle in the x-z plane facing +y, `size` = (x extent, z extent) in units [limit: > 0].
MeshData Plane(Vec2 size = Vec2(1.f));
/// Capped cylinder along y: `radius` and total `height` in units, `segments` around [limit: >= 3].
MeshData Cylinder(float radius = 0.5f, float height = 2.f, int segments = 16);
/// Capsule along y: `radius`, total `height` including both caps (units; a height below 2 * radius
/// gives a sphere), `segments` around [limit: >= 4].
MeshData Capsule(float radius = 0.5f, float height = 2.f, int segments = 16);
/// UV sphere of `radius` (units) with `segments` around and segments / 2 rings [limit: >= 4].
MeshData Sphere(float radius = 0.5f, int segments = 16);

}  // namespace ss::primitives
