/*
 * Sums face normals onto each triangle's corners and then normalises, so vertices shared by
 * several triangles shade smoothly.
 */
#include "engine/render/MeshData.h"

namespace ss {

void RecomputeNormals(MeshData& mesh) {
  mesh.normals.assign(mesh.positions.size(), Vec3(0.f));
  const size_t count = mesh.positions.size();
  // An incomplete last triple is ignored: 7 indices give two triangles, at i = 0 and 3.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= count || b >= count || c >= count) continue;
    // The unnormalised cross product weights each face by its area.
    const Vec3 face =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    mesh.normals[a] += face;
    mesh.normals[b] += face;
    mesh.normals[c] += face;
  }
  for (Vec3& n : mesh.normals) n = Normalized(n);
}

}  // namespace ss
