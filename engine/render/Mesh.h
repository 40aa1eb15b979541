#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace ss {

/// A mesh as game code builds it: vertices and triangles on the CPU, uploaded by the renderer when
/// its version changes. Shared between renderers through std::shared_ptr.
class Mesh {
 public:
  /// An empty mesh named `name`.
  explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}
  /// A mesh holding `data`.
  Mesh(std::string name, MeshData data) : name_(std::move(name)), data_(std::move(data)) {}
  /// The mesh's name.
  const std::string& name() const { return name_; }
  /// Renames it.
  void SetName(std::string name) { name_ = std::move(name); }
  /// Removes every vertex and triangle.
  void Clear();
  /// Replaces the vertices (local space); uvs are dropped when their count no longer matches.
  void SetVertices(std::vector<Vec3> vertices);
  /// Replaces the texture coordinates, one per vertex; a list of another length is ignored.
  void SetUvs(std::vector<Vec2> uvs);
  /// Replaces the triangles: three vertex indices each, clockwise seen from the front.
  void SetTriangles(std::vector<uint32_t> indices);
  /// Recomputes smooth normals from the triangles.
  void RecalculateNormals();
  /// The vertices.
  const std::vector<Vec3>& vertices() const { return data_.positions; }
  /// The triangle indices.
  const std::vector<uint32_t>& triangles() const { return data_.indices; }
  /// All data as the renderer uploads it.
  const MeshData& data() const { return data_; }
  /// Grows on every change; the renderer re-uploads when it differs from what it has.
  uint64_t version() const { return version_; }
  /// Whether it changed after creation (then it is uploaded as a dynamic buffer).
  bool dynamic() const { return version_ > 1; }

 private:
  std::string name_;
  MeshData data_;
  uint64_t version_ = 1;
};

}  // namespace ss
