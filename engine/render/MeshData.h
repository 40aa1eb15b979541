#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace ss {

/// Triangle mesh on the CPU: per-vertex arrays of equal length and three indices per triangle.
/// Front faces wind so that cross(b - a, c - a) points out of the surface (clockwise on screen).
struct MeshData {
  /// Vertex positions in object space (units).
  std::vector<Vec3> positions;
  /// Unit vertex normals; empty means "compute from the triangles" when uploaded.
  std::vector<Vec3> normals;
  /// Texture coordinates; empty means all zero.
  std::vector<Vec2> uvs;
  /// Triangle list, three indices per triangle, each < positions.size().
  std::vector<uint32_t> indices;
};

/// Replaces the normals with area-weighted averages of the adjacent triangles' face normals.
void RecomputeNormals(MeshData& mesh);

}  // namespace ss
