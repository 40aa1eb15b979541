/*
 * Replaces parts of the CPU mesh and raises the version with each accepted change. Order matters:
 * SetUvs checks against the current vertex count, and SetVertices resets all normals to up, so
 * RecalculateNormals belongs after both vertices and triangles are set.
 */
#include "engine/render/Mesh.h"

namespace ss {

void Mesh::Clear() {
  data_ = MeshData{};
  ++version_;
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  data_.positions = std::move(vertices);
  if (data_.uvs.size() != data_.positions.size()) data_.uvs.assign(data_.positions.size(), Vec2(0.f));
  data_.normals.assign(data_.positions.size(), Vec3(0.f, 1.f, 0.f));
  ++version_;
}

void Mesh::SetUvs(std::vector<Vec2> uvs) {
  if (uvs.size() != data_.positions.size()) return;
  data_.uvs = std::move(uvs);
  ++version_;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  data_.indices = std::move(indices);
  ++version_;
}

void Mesh::RecalculateNormals() {
  ss::RecomputeNormals(data_);
  ++version_;
}

}  // namespace ss
