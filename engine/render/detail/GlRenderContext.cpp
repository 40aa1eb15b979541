/*
 * Owns the GPU side of meshes and textures and filters out redundant binds while drawing. Mesh
 * data is checked, interleaved and uploaded by Upload(), which CreateMesh() also runs; DrawMesh()
 * later looks the handle up and draws what was accepted. BindVao() and BindTexture() skip a bind
 * when the remembered name matches, so code that binds or deletes directly resets that memory to
 * ~0u. Handles that find no texture fall back to a white one, so CreateWhite() has to run before
 * drawing.
 */
#include "engine/render/detail/GlRenderContext.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"

namespace ss {

using namespace gl;

namespace {

// Sphere around the bounding box's centre, reaching the farthest vertex; not the smallest possible
// one. For (0,0,0), (4,0,0) and (2,3,0) the centre is (2,1.5,0) and the radius 2.5. No positions
// give a zero sphere.
Vec4 LocalBounds(const std::vector<Vec3>& positions) {
  if (positions.empty()) return Vec4(0.f);
  Vec3 lo = positions.front(), hi = lo;
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vec3 center = (lo + hi) * 0.5f;
  float radius = 0.f;
  for (const Vec3& p : positions) radius = std::max(radius, Distance(p, center));
  return Vec4(center, radius);
}

// Whether every triangle's corners share one normal, so that the light worked out per corner is the
// same over the whole triangle.
bool Faceted(const std::vector<uint32_t>& indices, const std::vector<Vec3>& normals) {
  // Normals are compared exactly, so even a rounding difference makes the mesh count as not
  // faceted.
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3& n = normals[indices[t]];
    if (normals[indices[t + 1]] != n || normals[indices[t + 2]] != n) return false;
  }
  return true;
}

void DeleteMeshBuffers(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
}

}  // namespace

void SetBlend(Blend blend) {
  switch (blend) {
    case Blend::None:
      glDisable(GL_BLEND);
      break;
    case Blend::Alpha:
      glEnable(GL_BLEND);
      // Destination alpha stays 1 so screenshots are opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case Blend::Additive:
      glEnable(GL_BLEND);
      // Adds light without dimming what is behind: 0.5 at alpha 0.5 over 0.4 gives 0.65. The last
      // two factors leave destination alpha untouched.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

// The vertex array and its vertex buffer must be bound already: GL records both with the
// attribute, and reads the pointer argument as a byte offset into that buffer.
void SetVertexLayout(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// Deletes GL names, so the context must still be current here.
GlRenderContext::~GlRenderContext() {
  meshes.ForEach(DeleteMeshBuffers);
  textures.ForEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
}

void GlRenderContext::CreateWhite() {
  const uint8_t rgba[4] = {255, 255, 255, 255};
  white = CreateTexture(1, 1, rgba, GL_NEAREST, GL_REPEAT);
  whiteId = textures.Get(white)->id;
}

MeshHandle GlRenderContext::CreateMesh(const MeshData& data, bool dynamic) {
  GpuMesh gpu;
  gpu.dynamic = dynamic;
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ibo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  constexpr GLsizei stride = sizeof(MeshVertex);
  SetVertexLayout(0, 3, stride, offsetof(MeshVertex, position));
  SetVertexLayout(1, 3, stride, offsetof(MeshVertex, normal));
  SetVertexLayout(2, 2, stride, offsetof(MeshVertex, uv));
  glBindVertexArray(0);
  Upload(gpu, data);
  // Added only after Upload() has filled in the index count, bounds and warning flag, so the table
  // receives a finished mesh.
  return meshes.Add(gpu);
}

bool GlRenderContext::Upload(GpuMesh& gpu, const MeshData& data) {
  const size_t count = data.positions.size();
  // The flag lives in the mesh, so a dynamic mesh that is wrong on every update logs just its
  // first problem.
  const auto warnOnce = [&](const std::string& message) {
    if (!gpu.warned) Log::Warn("Renderer: mesh " + message);
    gpu.warned = true;
  };
  const std::vector<Vec3>* normals = &data.normals;
  if (data.normals.size() != count) {
    if (!data.normals.empty())
      warnOnce("has " + std::to_string(data.normals.size()) + " normals for " + std::to_string(count) +
               " vertices; computing them instead");
    normalScratch_.positions = data.positions;
    normalScratch_.indices = data.indices;
    RecomputeNormals(normalScratch_);
    normals = &normalScratch_.normals;
  }
  if (!data.uvs.empty() && data.uvs.size() != count)
    warnOnce("has " + std::to_string(data.uvs.size()) + " uvs for " + std::to_string(count) +
             " vertices; using zero uvs");
  const bool useUvs = data.uvs.size() == count;
  // One bad index rejects the whole list: with 4 vertices, 0 to 3 pass and a 4 draws nothing. An
  // empty list passes.
  const bool indicesOk = data.indices.size() % 3 == 0 && std::all_of(data.indices.begin(), data.indices.end(),
                                                                     [&](uint32_t i) { return i < count; });
  if (!indicesOk)
    warnOnce("has indices past its " + std::to_string(count) +
             " vertices or not a multiple of 3; drawing nothing until it is fixed");

  vertexScratch_.resize(count);
  for (size_t i = 0; i < count; ++i)
    vertexScratch_[i] = {data.positions[i], (*normals)[i], useUvs ? data.uvs[i] : Vec2(0.f)};
  const GLenum usage = gpu.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(gpu.vao);
  // The bind above bypassed BindVao(), so the remembered name no longer holds.
  currentVao_ = ~0u;
  // glBufferData with fresh storage orphans the old contents, so a frame in flight is never waited on.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshVertex)), vertexScratch_.data(),
               usage);
  const size_t indexCount = indicesOk ? data.indices.size() : 0;
  // No glBindBuffer is needed: the index buffer binding is part of the vertex array, set in
  // CreateMesh().
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
               indexCount ? data.indices.data() : nullptr, usage);
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indexCount);
  gpu.bounds = LocalBounds(data.positions);
  // Testing indicesOk first matters, as Faceted() indexes the normals unchecked.
  gpu.faceted = indicesOk && Faceted(data.indices, *normals);
  ++gpu.version;
  ++stats.meshUploads;
  return indicesOk;
}

void GlRenderContext::DestroyMesh(MeshHandle handle) {
  if (auto gpu = meshes.Remove(handle)) {
    DeleteMeshBuffers(*gpu);
    // GL may hand a deleted name out again; a stale match would then skip binding the new vertex
    // array.
    currentVao_ = ~0u;
  }
}

TextureHandle GlRenderContext::CreateTexture(int width, int height, const uint8_t* rgba, GLint filter,
                                             GLint wrap) {
  GpuTexture tex;
  glGenTextures(1, &tex.id);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  currentTexture_ = ~0u;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  tex.width = width;
  tex.height = height;
  return textures.Add(tex);
}

void GlRenderContext::UpdateTexture(TextureHandle handle, int width, int height, const uint8_t* rgba) {
  GpuTexture* tex = textures.Get(handle);
  // The white texture is refused because every failed lookup shows it.
  if (!tex || handle == white || width <= 0 || height <= 0 || !rgba) return;
  glBindTexture(GL_TEXTURE_2D, tex->id);
  currentTexture_ = ~0u;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An equal size overwrites the existing storage; otherwise it is reallocated, and filter and
  // wrap survive as they belong to the texture object.
  if (tex->width == width && tex->height == height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    tex->width = width;
    tex->height = height;
  }
}

void GlRenderContext::DestroyTexture(TextureHandle handle) {
  if (handle == white) return;
  if (auto tex = textures.Remove(handle)) {
    glDeleteTextures(1, &tex->id);
    currentTexture_ = ~0u;
  }
}

void GlRenderContext::BindTexture(GLuint id) {
  if (currentTexture_ == id) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id);
  currentTexture_ = id;
}

void GlRenderContext::BindVao(GLuint vao) {
  if (currentVao_ == vao) return;
  glBindVertexArray(vao);
  currentVao_ = vao;
}

// Null and stale handles both give white. A found texture is stamped with the current frame as its
// last use.
GLuint GlRenderContext::TextureId(TextureHandle handle) {
  GpuTexture* tex = handle ? textures.Get(handle) : nullptr;
  if (!tex) return whiteId;
  tex->lastDrawn = frameIndex;
  return tex->id;
}

void GlRenderContext::DrawMesh(MeshHandle handle, GLint modelLocation, const Mat4& model) {
  const GpuMesh* mesh = meshes.Get(handle);
  if (!mesh || mesh->indexCount == 0) return;
  BindVao(mesh->vao);
  glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(model));
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
}

// Neither -1 nor ~0u matches a real binding, so the next bind of each kind reaches GL.
void GlRenderContext::ForgetBindings() {
  currentProgram = -1;
  currentTexture_ = ~0u;
  currentVao_ = ~0u;
}

}  // namespace ss
