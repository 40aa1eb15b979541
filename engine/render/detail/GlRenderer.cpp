#include "engine/render/detail/GlRenderer.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/HandlePool.h"
#include "engine/render/PngFile.h"
#include "engine/render/detail/GlApi.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/render/detail/TextRasterizer.h"

namespace ss {

using namespace gl;

namespace {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// Lines, particles and UI: extra.xy is the position inside the quad (0..1), extra.z the radial fill.
struct StreamVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
  Vec3 extra;
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Vec4 bounds{0.f};      // local bounding sphere: centre, radius
  bool faceted = false;  // each triangle's corners share one normal
  uint32_t version = 0;  // counts uploads, so that kept shadows see a changed shape
  bool dynamic = false;
  bool warned = false;
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  uint64_t lastDrawn = 0;  // frame index; drawing a text texture keeps it cached
};

enum class Blend { None, Alpha, Additive };

// The six planes (inward normal, offset) of the volume a view-projection matrix maps to clip space.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    for (int i = 0; i < 3; ++i) {
      planes[2 * i] = t[3] + t[i];
      planes[2 * i + 1] = t[3] - t[i];
    }
  }
  bool Touches(const Vec4& sphere) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), Vec3(sphere)) + p.w < -sphere.w * glm::length(Vec3(p))) return false;
    return true;
  }
};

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
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3& n = normals[indices[t]];
    if (normals[indices[t + 1]] != n || normals[indices[t + 2]] != n) return false;
  }
  return true;
}

enum class StreamKind : uint8_t { Line, Particle, Ui };

// The mask a streamed quad is cut with, one stream program each.
enum class StreamMask : uint8_t { None, Round, Radial };
constexpr int kStreamMaskCount = 3;

struct StreamProgram {
  GLuint id = 0;
  GLint viewProj = -1;
};

struct StreamDraw {
  GLint first = 0;
  GLsizei count = 0;
  GLuint texture = 0;
  StreamKind kind = StreamKind::Line;
  Blend blend = Blend::Alpha;
  StreamMask mask = StreamMask::None;
};

// The light's view for a shadow pass: a rectangle of whole texels on a grid fixed in light space, so that
// two regions of one texel size line up texel for texel.
struct ShadowRegion {
  Mat4 rotation{1.f};    // world to light space
  glm::ivec2 corner{0};  // lower corner, in texels from the light-space origin
  glm::ivec2 size{0};
  float texel = 0.f;
  float zNear = 0.f, zFar = 0.f;  // light-space depth range
  Mat4 ViewProj() const {
    const Vec2 lo = Vec2(corner) * texel, hi = Vec2(corner + size) * texel;
    return glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, zNear, zFar) * rotation;
  }
};

// A depth texture and the framebuffer that draws into it.
struct ShadowTarget {
  GLuint fbo = 0, texture = 0;
  glm::ivec2 size{0};
};

// Which casters a shadow pass draws: all of them, the static ones into the kept map, or the moving ones
// over a copy of it.
enum class CasterSet { All, Static, Moving };

// The kept map of static shadows reaches this many texels past the frame's region on each side, so a
// camera that follows the player redraws it about once per two units walked.
constexpr int kStaticShadowMargin = 64;

// Casters this far outside the view (units) still throw their shadows into it.
constexpr float kShadowMargin = 2.f;

// Opaque items are ordered near to far in bands this deep, units.
constexpr float kDepthBand = 2.f;

// Mesh shader variants: bit 0 lit, bit 1 textured, bit 2 receives shadows (lit only), bit 3 a faceted mesh
// whose light is one value per triangle (lit only).
constexpr int kLit = 1, kTextured = 2, kShadowed = 4, kFaceted = 8, kVariantCount = 16;

struct MeshProgram {
  GLuint id = 0;
  GLint viewProj = -1, model = -1, normalMatrix = -1, uvTransform = -1, shadowMatrix = -1, color = -1,
        toLight = -1, lightColor = -1, ambient = -1, shadowStrength = -1;
  uint64_t frameStamp = 0;  // the frame whose shared uniforms are set
  bool failed = false;      // tried once and refused by the driver
};

struct TextEntry {
  TextureHandle texture;
  int width = 0, height = 0;
  uint64_t lastUsed = 0;
};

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
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

void SetVertexLayout(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

RenderQueue QueueOf(const DrawItem& item) {
  return item.queue == RenderQueue::Opaque && item.material.transparent ? RenderQueue::Transparent
                                                                        : item.queue;
}

std::string TextKey(const std::string& text, int pixelSize, Vec3 rgb, bool bold) {
  std::string key;
  key.reserve(text.size() + 16);
  key += text;
  key += '\0';
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  for (int i = 0; i < 3; ++i) key += static_cast<char>(std::clamp(rgb[i], 0.f, 1.f) * 255.f + 0.5f);
  return key;
}

}  // namespace

struct GlRenderer::Impl {
  explicit Impl(const GlRendererSettings& s) : settings(s), text(s.fontPath, s.boldFontPath) {}

  GlRendererSettings settings;
  HandlePool<MeshHandle, GpuMesh> meshes;
  HandlePool<TextureHandle, GpuTexture> textures;
  TextRasterizer text;
  std::unordered_map<std::string, TextEntry> textCache;

  MeshProgram meshPrograms[kVariantCount];
  GLuint depthProgram = 0;
  GLint depthViewProj = -1, depthModel = -1;
  StreamProgram streamPrograms[kStreamMaskCount];

  // Frame maps taken in turn: the one drawn is never the one the frame in flight still reads.
  ShadowTarget shadowMaps[2];
  int shadowTurn = 0;
  ShadowTarget staticMap;
  ShadowRegion staticRegion;
  uint64_t staticKey = 0;
  GLsync lastFrame = nullptr;
  // Render textures by name; the main pass draws into `targetFbo` (0: the window).
  struct RenderTarget {
    GLuint fbo = 0, depth = 0;
    int size = 0;
    TextureHandle texture;
  };
  std::unordered_map<std::string, RenderTarget> targets;
  GLuint targetFbo = 0;
  GLuint streamVao = 0, streamVbo = 0;
  TextureHandle white;
  GLuint whiteId = 0;
  uint64_t frameIndex = 0;
  RenderStats stats;
  bool glErrorLogged = false;

  // Per-frame scratch, kept to avoid allocations.
  std::vector<MeshVertex> vertexScratch;
  MeshData normalScratch;
  std::vector<std::pair<uint64_t, uint32_t>> sortScratch;
  std::vector<uint32_t> opaque, casters, decals, transparent;
  std::vector<Vec4> spheres;  // world bounding sphere of each item of the frame
  std::vector<StreamVertex> stream;
  std::vector<StreamDraw> streamDraws;
  std::vector<uint8_t> pixelScratch;

  // Frame state.
  Mat4 viewProj{1.f}, shadowMatrix{1.f};
  Vec3 cameraPosition{0.f}, cameraForward{0.f}, cameraRight{0.f}, cameraUp{0.f};
  bool orthographic = false;
  bool shadows = false;
  int currentProgram = -1;
  GLuint currentTexture = ~0u, currentVao = ~0u;

  bool BuildPrograms();
  bool BuildShadowMap();
  int FittedShadowSize(int width, int height) const;
  bool CreateShadowTarget(ShadowTarget& target);
  void DeleteShadowTargets();
  void ResizeShadowTarget(ShadowTarget& target, glm::ivec2 size);
  void BuildStreamBuffer();
  bool Upload(GpuMesh& gpu, const MeshData& data);
  TextEntry* Text(const std::string& text, int pixelSize, Vec3 rgb, bool bold);
  void EvictText();

  void SortItems(const RenderFrame& frame);
  ShadowRegion FitShadowRegion(const RenderFrame& frame, int width, int height) const;
  uint64_t StaticCastersKey(const RenderFrame& frame, const ShadowRegion& region, size_t& count) const;
  bool KeepStaticShadows(const RenderFrame& frame, ShadowRegion& region);
  void DrawCasters(const RenderFrame& frame, const ShadowTarget& target, const ShadowRegion& region,
                   CasterSet set);
  void RenderShadowMap(const RenderFrame& frame, const ShadowTarget& target, const ShadowRegion& region,
                       bool kept);
  int VariantOf(const Material& material, bool faceted) const;
  bool BuildMeshProgram(int variant);
  // Binds the variant and this frame's shared uniforms; false when it cannot be built.
  bool UseMeshProgram(int variant, const LightSetup& light);
  void BindTexture(GLuint id);
  void BindVao(GLuint vao);
  GLuint TextureId(TextureHandle handle);
  void DrawItems(const RenderFrame& frame, const std::vector<uint32_t>& list);

  void BuildStream(const RenderFrame& frame);
  void AddStreamQuad(const Vec3 (&corners)[4], Vec4 uvRect, Vec4 color, float fill);
  void AppendDraw(StreamKind kind, GLuint texture, Blend blend, StreamMask mask, GLint first);
  void DrawStream(StreamKind kind, const Mat4& matrix);
};

// A variant is compiled the first time an item needs it: on software GL each one holds a megabyte or two
// of compiler state and machine code, and a level draws only some of them.
bool GlRenderer::Impl::BuildMeshProgram(int v) {
  MeshProgram& p = meshPrograms[v];
  if (p.id || p.failed) return p.id != 0;
  std::string defines;
  if (v & kLit) defines += "#define LIT\n";
  if (v & kTextured) defines += "#define TEXTURED\n";
  if (v & kShadowed) defines += "#define SHADOWS\n";
  defines += v & kFaceted ? "#define FACE flat\n" : "#define FACE\n";
  std::string error;
  p.id = glshaders::BuildProgram(defines, glshaders::kMeshVertex, glshaders::kMeshFragment, error);
  if (!p.id) {
    p.failed = true;
    Log::Error("Renderer: mesh shader variant " + std::to_string(v) + " failed to build: " + error +
               "; items drawn with it are left out");
    return false;
  }
  const auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.viewProj = at("uViewProj");
  p.model = at("uModel");
  p.normalMatrix = at("uNormalMatrix");
  p.uvTransform = at("uUvTransform");
  p.shadowMatrix = at("uShadowMatrix");
  p.color = at("uColor");
  p.toLight = at("uToLight");
  p.lightColor = at("uLightColor");
  p.ambient = at("uAmbient");
  p.shadowStrength = at("uShadowStrength");
  glUseProgram(p.id);
  glUniform1i(at("uTexture"), 0);
  glUniform1i(at("uShadowMap"), 1);
  currentProgram = -1;
  ++stats.shaderPrograms;
  return true;
}

// The plain variant is built at once, so a driver that cannot compile the mesh shader at all is found
// before the first frame.
bool GlRenderer::Impl::BuildPrograms() {
  std::string error;
  if (!BuildMeshProgram(0)) return false;
  depthProgram = glshaders::BuildProgram("", glshaders::kDepthVertex, glshaders::kDepthFragment, error);
  if (!depthProgram) {
    Log::Error("Renderer: shader failed to build: " + error);
    return false;
  }
  const char* const maskDefines[kStreamMaskCount] = {"", "#define ROUND\n", "#define RADIAL\n"};
  for (int m = 0; m < kStreamMaskCount; ++m) {
    StreamProgram& p = streamPrograms[m];
    p.id =
        glshaders::BuildProgram(maskDefines[m], glshaders::kStreamVertex, glshaders::kStreamFragment, error);
    if (!p.id) {
      Log::Error("Renderer: stream shader failed to build: " + error);
      return false;
    }
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
  }
  stats.shaderPrograms += 1 + kStreamMaskCount;
  depthViewProj = glGetUniformLocation(depthProgram, "uViewProj");
  depthModel = glGetUniformLocation(depthProgram, "uModel");
  glUseProgram(0);
  return true;
}

// The shadowed region spans about the view, so a map much finer than the screen only costs fill and
// memory, which software GL pays in full.
int GlRenderer::Impl::FittedShadowSize(int width, int height) const {
  int size = 256;
  while (size < std::max(width, height)) size *= 2;
  return std::min(size, settings.shadowMapSize);
}

// A fresh texture reads as far everywhere: the outer ring of a frame map is never drawn again, and lookups
// past the map clamp to it.
void GlRenderer::Impl::ResizeShadowTarget(ShadowTarget& target, glm::ivec2 size) {
  if (size == target.size) return;
  glBindTexture(GL_TEXTURE_2D, target.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size.x, size.y, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  target.size = size;
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, size.x, size.y);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::Impl::CreateShadowTarget(ShadowTarget& target) {
  glGenTextures(1, &target.texture);
  glBindTexture(GL_TEXTURE_2D, target.texture);
  // Outside the map counts as lit: lookups clamp to the outer ring of texels, which casters never fill.
  // Software GL samples an edge clamp faster than a border colour.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, 16, 16, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               nullptr);
  target.size = glm::ivec2(16);
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return complete;
}

bool GlRenderer::Impl::BuildShadowMap() {
  if (settings.shadowMapSize <= 0) return true;
  bool complete = CreateShadowTarget(staticMap);
  for (ShadowTarget& map : shadowMaps) complete = CreateShadowTarget(map) && complete;
  if (!complete) {
    Log::Warn("Renderer: the shadow map framebuffer is incomplete on this driver; shadows are off");
    DeleteShadowTargets();
  }
  return true;
}

void GlRenderer::Impl::DeleteShadowTargets() {
  for (ShadowTarget* t : {&staticMap, &shadowMaps[0], &shadowMaps[1]}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->texture) glDeleteTextures(1, &t->texture);
    *t = {};
  }
}

void GlRenderer::Impl::BuildStreamBuffer() {
  glGenVertexArrays(1, &streamVao);
  glGenBuffers(1, &streamVbo);
  glBindVertexArray(streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  constexpr GLsizei stride = sizeof(StreamVertex);
  SetVertexLayout(0, 3, stride, offsetof(StreamVertex, position));
  SetVertexLayout(1, 2, stride, offsetof(StreamVertex, uv));
  SetVertexLayout(2, 4, stride, offsetof(StreamVertex, color));
  SetVertexLayout(3, 3, stride, offsetof(StreamVertex, extra));
  glBindVertexArray(0);
}

bool GlRenderer::Impl::Upload(GpuMesh& gpu, const MeshData& data) {
  const size_t count = data.positions.size();
  const auto warnOnce = [&](const std::string& message) {
    if (!gpu.warned) Log::Warn("Renderer: mesh " + message);
    gpu.warned = true;
  };
  const std::vector<Vec3>* normals = &data.normals;
  if (data.normals.size() != count) {
    if (!data.normals.empty())
      warnOnce("has " + std::to_string(data.normals.size()) + " normals for " + std::to_string(count) +
               " vertices; computing them instead");
    normalScratch.positions = data.positions;
    normalScratch.indices = data.indices;
    RecomputeNormals(normalScratch);
    normals = &normalScratch.normals;
  }
  if (!data.uvs.empty() && data.uvs.size() != count)
    warnOnce("has " + std::to_string(data.uvs.size()) + " uvs for " + std::to_string(count) +
             " vertices; using zero uvs");
  const bool useUvs = data.uvs.size() == count;
  const bool indicesOk = data.indices.size() % 3 == 0 && std::all_of(data.indices.begin(), data.indices.end(),
                                                                     [&](uint32_t i) { return i < count; });
  if (!indicesOk)
    warnOnce("has indices past its " + std::to_string(count) +
             " vertices or not a multiple of 3; drawing nothing until it is fixed");

  vertexScratch.resize(count);
  for (size_t i = 0; i < count; ++i)
    vertexScratch[i] = {data.positions[i], (*normals)[i], useUvs ? data.uvs[i] : Vec2(0.f)};
  const GLenum usage = gpu.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(gpu.vao);
  currentVao = ~0u;
  // glBufferData with fresh storage orphans the old contents, so a frame in flight is never waited on.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshVertex)), vertexScratch.data(),
               usage);
  const size_t indexCount = indicesOk ? data.indices.size() : 0;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint32_t)),
               indexCount ? data.indices.data() : nullptr, usage);
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(indexCount);
  gpu.bounds = LocalBounds(data.positions);
  gpu.faceted = indicesOk && Faceted(data.indices, *normals);
  ++gpu.version;
  ++stats.meshUploads;
  return indicesOk;
}

TextEntry* GlRenderer::Impl::Text(const std::string& content, int pixelSize, Vec3 rgb, bool bold) {
  if (content.empty()) return nullptr;
  const std::string key = TextKey(content, pixelSize, rgb, bold);
  if (auto it = textCache.find(key); it != textCache.end()) {
    if (textures.Get(it->second.texture)) {
      it->second.lastUsed = frameIndex;
      return &it->second;
    }
    textCache.erase(it);  // its texture was destroyed by hand: rasterise again
  }
  int w = 0, h = 0;
  if (!text.Rasterize(content, pixelSize, bold, rgb, pixelScratch, w, h)) return nullptr;
  GpuTexture tex;
  glGenTextures(1, &tex.id);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  currentTexture = ~0u;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixelScratch.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ++stats.textUploads;
  TextEntry& entry = textCache[key];
  entry = {textures.Add(tex), w, h, frameIndex};
  return &entry;
}

void GlRenderer::Impl::EvictText() {
  const uint64_t keep = static_cast<uint64_t>(std::max(settings.textCacheFrames, 1));
  for (auto it = textCache.begin(); it != textCache.end();) {
    const GpuTexture* tex = textures.Get(it->second.texture);
    const uint64_t lastUsed = std::max(it->second.lastUsed, tex ? tex->lastDrawn : 0);
    if (lastUsed + keep < frameIndex) {
      if (auto tex = textures.Remove(it->second.texture)) glDeleteTextures(1, &tex->id);
      it = textCache.erase(it);
    } else {
      ++it;
    }
  }
  stats.cachedTexts = static_cast<int>(textCache.size());
}

int GlRenderer::Impl::VariantOf(const Material& material, bool faceted) const {
  int variant = 0;
  if (!material.unlit) variant |= kLit | (shadows ? kShadowed : 0) | (faceted ? kFaceted : 0);
  if (material.texture && textures.Get(material.texture) != nullptr) variant |= kTextured;
  return variant;
}

void GlRenderer::Impl::SortItems(const RenderFrame& frame) {
  opaque.clear();
  casters.clear();
  decals.clear();
  transparent.clear();
  sortScratch.clear();
  spheres.resize(frame.items.size());
  // Off-screen items still cast shadows into the view, so only the drawn lists are cut here; the
  // shadow pass cuts its casters to the light's own volume.
  const Frustum view(viewProj);
  for (uint32_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& item = frame.items[i];
    const GpuMesh* mesh = meshes.Get(item.mesh);
    const Vec4 local = mesh ? mesh->bounds : Vec4(0.f);
    const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                  glm::length(Vec3(item.model[2]))});
    spheres[i] = Vec4(Vec3(item.model * Vec4(Vec3(local), 1.f)), local.w * scale);
    if (item.material.castsShadows && QueueOf(item) == RenderQueue::Opaque) casters.push_back(i);
    if (!view.Touches(spheres[i])) continue;
    switch (QueueOf(item)) {
      case RenderQueue::Opaque: {
        // Near to far by the back of each item's bounds, so the floor comes last and software GL skips
        // shading what walls and figures already cover; then by shader variant and texture within bands of
        // depth, since on software GL every texture switch stores a whole rasteriser state for the frame.
        const float back =
            std::max(glm::dot(Vec3(spheres[i]) - cameraPosition, cameraForward) + spheres[i].w, 0.f);
        const float bands = back / kDepthBand;  // a NaN bound sorts last
        const uint32_t band = bands < 4.0e9f ? static_cast<uint32_t>(bands) : UINT32_MAX;
        const uint64_t key = (static_cast<uint64_t>(band) << 32) |
                             (static_cast<uint64_t>(VariantOf(item.material, mesh && mesh->faceted)) << 24) |
                             (item.material.texture.index & 0xFFFFFF);
        sortScratch.emplace_back(key, i);
        break;
      }
      case RenderQueue::FloorDecal:
        decals.push_back(i);
        break;
      case RenderQueue::Transparent:
        transparent.push_back(i);
        break;
    }
  }
  std::sort(sortScratch.begin(), sortScratch.end());
  for (const auto& entry : sortScratch) opaque.push_back(entry.second);
  const auto depth = [&](uint32_t i) {
    return glm::dot(Vec3(frame.items[i].model[3]) - cameraPosition, cameraForward);
  };
  std::stable_sort(transparent.begin(), transparent.end(),
                   [&](uint32_t a, uint32_t b) { return depth(a) > depth(b); });
}

// The light's view over the receivers: a rectangle in light space around the floor the camera sees (or
// the light's own circle), at the texel density of a square map fitted to the screen. A portrait view
// fills about half of that square, and software GL pays for every texel it clears and fills.
ShadowRegion GlRenderer::Impl::FitShadowRegion(const RenderFrame& frame, int width, int height) const {
  const LightSetup& light = frame.light;
  const Vec3 dir = Normalized(light.direction);
  // Light space turned like the screen, so the rectangle hugs the view instead of its rotated bounds.
  Vec3 up = frame.camera.rotation * kUp;
  if (std::abs(glm::dot(up, dir)) > 0.99f) up = frame.camera.rotation * kForward;
  const Mat4 rotation = glm::lookAtLH(Vec3(0.f), dir, up);
  Vec3 points[4];  // in light space
  Vec3 center = light.shadowCenter;
  float radius = light.shadowRadius;
  if (radius > 0.f) {
    const Vec3 c = Vec3(rotation * Vec4(center, 1.f));
    for (int i = 0; i < 4; ++i) points[i] = c + Vec3(i % 2 ? radius : -radius, i / 2 ? radius : -radius, 0.f);
  } else {
    // Fit the floor region the camera sees, capped so a horizon view keeps usable resolution.
    const float reach = std::min(frame.camera.farClip, 80.f);
    const Vec2 corners[4] = {
        {0.f, 0.f}, {float(width), 0.f}, {0.f, float(height)}, {float(width), float(height)}};
    center = Vec3(0.f);
    for (int i = 0; i < 4; ++i) {
      const ViewRay ray = ScreenPointToRay(frame.camera, corners[i], {width, height});
      float t = reach;
      if (ray.direction.y < -1e-4f) t = std::min(-ray.origin.y / ray.direction.y, reach);
      points[i] = ray.origin + ray.direction * std::max(t, 0.f);
      center += points[i] * 0.25f;
    }
    radius = 0.f;
    for (Vec3& p : points) {
      radius = std::max(radius, Distance(p, center));
      p = Vec3(rotation * Vec4(p, 1.f));
    }
    radius += kShadowMargin;
  }
  Vec2 lo(points[0]), hi = lo;
  for (const Vec3& p : points) {
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  if (light.shadowRadius <= 0.f) {
    lo -= Vec2(kShadowMargin);
    hi += Vec2(kShadowMargin);
  }
  const Vec2 extent = hi - lo;
  const int cap = std::max(settings.shadowMapSize, 16);
  float texel = 2.f * radius / static_cast<float>(FittedShadowSize(width, height));
  texel = std::max(texel, std::max(extent.x, extent.y) / static_cast<float>(cap - 1));
  ShadowRegion region;
  region.rotation = rotation;
  region.texel = texel;
  // The size follows the extent alone, so a moving camera keeps one allocation.
  region.size = glm::min(glm::ivec2(glm::ceil(extent / texel)) + 1, glm::ivec2(cap));
  // Whole texels, so shadow edges do not crawl as the camera moves.
  region.corner = glm::ivec2(glm::floor(lo / texel));
  const float c = Vec3(rotation * Vec4(center, 1.f)).z, depthRange = radius * 2.f + 20.f;
  region.zNear = c - depthRange;
  region.zFar = c + depthRange;
  return region;
}

// Everything a kept map of static shadows depends on: the light's grid, and each static caster's shape
// and place.
uint64_t GlRenderer::Impl::StaticCastersKey(const RenderFrame& frame, const ShadowRegion& region,
                                            size_t& count) const {
  uint64_t key = 1469598103934665603ull;
  const auto mix = [&key](const void* data, size_t bytes) {
    const auto* words = static_cast<const uint32_t*>(data);
    for (size_t i = 0; i < bytes / 4; ++i) key = (key ^ words[i]) * 1099511628211ull;
  };
  mix(&region.texel, sizeof region.texel);
  mix(&region.rotation, sizeof region.rotation);
  count = 0;
  for (uint32_t i : casters) {
    const DrawItem& item = frame.items[i];
    const GpuMesh* mesh = item.isStatic ? meshes.Get(item.mesh) : nullptr;
    if (!mesh) continue;
    mix(&item.mesh, sizeof item.mesh);
    mix(&mesh->version, sizeof mesh->version);
    mix(&item.model, sizeof item.model);
    ++count;
  }
  return key;
}

// Static casters are drawn into a map a margin wider than the frame's region, which is kept while they and
// the light's grid stay the same and the region stays inside it. The frame then shares its depth range.
bool GlRenderer::Impl::KeepStaticShadows(const RenderFrame& frame, ShadowRegion& region) {
  size_t count = 0;
  const uint64_t key = StaticCastersKey(frame, region, count);
  if (count == 0) return false;
  const glm::ivec2 offset = region.corner - staticRegion.corner;
  const bool inside = glm::all(glm::greaterThanEqual(offset, glm::ivec2(0))) &&
                      glm::all(glm::lessThanEqual(offset + region.size, staticRegion.size));
  if (key != staticKey || !inside) {
    staticRegion = region;
    staticRegion.corner -= kStaticShadowMargin;
    staticRegion.size += 2 * kStaticShadowMargin;
    ResizeShadowTarget(staticMap, staticRegion.size);
    DrawCasters(frame, staticMap, staticRegion, CasterSet::Static);
    staticKey = key;
  }
  region.zNear = staticRegion.zNear;
  region.zFar = staticRegion.zFar;
  return true;
}

// A frame map: a copy of the kept static shadows with the moving casters drawn over it, or every caster.
// The outer ring of texels stays far either way.
void GlRenderer::Impl::RenderShadowMap(const RenderFrame& frame, const ShadowTarget& target,
                                       const ShadowRegion& region, bool kept) {
  if (kept) {
    const glm::ivec2 o = region.corner - staticRegion.corner, size = region.size;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, staticMap.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    glBlitFramebuffer(o.x + 1, o.y + 1, o.x + size.x - 1, o.y + size.y - 1, 1, 1, size.x - 1, size.y - 1,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  DrawCasters(frame, target, region, kept ? CasterSet::Moving : CasterSet::All);
}

void GlRenderer::Impl::DrawCasters(const RenderFrame& frame, const ShadowTarget& target,
                                   const ShadowRegion& region, CasterSet set) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.size.x, target.size.y);
  glDepthMask(GL_TRUE);
  if (set != CasterSet::Moving) glClear(GL_DEPTH_BUFFER_BIT);
  glScissor(1, 1, target.size.x - 2, target.size.y - 2);
  glEnable(GL_SCISSOR_TEST);
  // Closed casters store their far faces: half the fill, and a lit face never shadows itself. Faces turned
  // from the light get no direct light whatever the map says.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.f, 4.f);
  glUseProgram(depthProgram);
  currentProgram = -1;
  const Mat4 lightViewProj = region.ViewProj();
  glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  const Frustum light(lightViewProj);
  for (uint32_t i : casters) {
    const DrawItem& item = frame.items[i];
    if (set != CasterSet::All && item.isStatic != (set == CasterSet::Static)) continue;
    if (!light.Touches(spheres[i])) continue;
    const GpuMesh* mesh = meshes.Get(item.mesh);
    if (!mesh || mesh->indexCount == 0) continue;
    BindVao(mesh->vao);
    glUniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(item.model));
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::Impl::UseMeshProgram(int variant, const LightSetup& light) {
  if (currentProgram == variant) return true;
  if (!BuildMeshProgram(variant)) return false;
  MeshProgram& p = meshPrograms[variant];
  glUseProgram(p.id);
  currentProgram = variant;
  if (p.frameStamp == frameIndex) return true;
  p.frameStamp = frameIndex;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  const Vec3 toLight = -Normalized(light.direction);
  glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
  glUniform1f(p.shadowStrength, std::clamp(light.shadowStrength, 0.f, 1.f));
  return true;
}

void GlRenderer::Impl::BindTexture(GLuint id) {
  if (currentTexture == id) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, id);
  currentTexture = id;
}

void GlRenderer::Impl::BindVao(GLuint vao) {
  if (currentVao == vao) return;
  glBindVertexArray(vao);
  currentVao = vao;
}

GLuint GlRenderer::Impl::TextureId(TextureHandle handle) {
  GpuTexture* tex = handle ? textures.Get(handle) : nullptr;
  if (!tex) return whiteId;
  tex->lastDrawn = frameIndex;
  return tex->id;
}

void GlRenderer::Impl::DrawItems(const RenderFrame& frame, const std::vector<uint32_t>& list) {
  for (uint32_t i : list) {
    const DrawItem& item = frame.items[i];
    const GpuMesh* mesh = meshes.Get(item.mesh);
    if (!mesh || mesh->indexCount == 0) continue;
    const Material& m = item.material;
    const int variant = VariantOf(m, mesh->faceted);
    if (!UseMeshProgram(variant, frame.light)) continue;
    const MeshProgram& p = meshPrograms[variant];
    if (variant & kTextured) BindTexture(TextureId(m.texture));
    BindVao(mesh->vao);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(p.color, 1, glm::value_ptr(m.color));
    if (variant & kTextured) {
      const Vec4 uvTransform(m.textureOffset, m.textureScale);
      glUniform4fv(p.uvTransform, 1, glm::value_ptr(uvTransform));
    }
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
  }
}

void GlRenderer::Impl::AddStreamQuad(const Vec3 (&c)[4], Vec4 uvRect, Vec4 color, float fill) {
  // Corners in order top-left, top-right, bottom-right, bottom-left.
  const Vec2 uv[4] = {{uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
  const Vec2 local[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
  for (int k : {0, 1, 2, 0, 2, 3}) stream.push_back({c[k], uv[k], color, Vec3(local[k], fill)});
}

void GlRenderer::Impl::AppendDraw(StreamKind kind, GLuint texture, Blend blend, StreamMask mask,
                                  GLint first) {
  const GLsizei count = static_cast<GLsizei>(stream.size()) - first;
  if (count <= 0) return;
  if (!streamDraws.empty()) {
    StreamDraw& last = streamDraws.back();
    if (last.kind == kind && last.texture == texture && last.blend == blend && last.mask == mask &&
        last.first + last.count == first) {
      last.count += count;
      return;
    }
  }
  streamDraws.push_back({first, count, texture, kind, blend, mask});
}

void GlRenderer::Impl::BuildStream(const RenderFrame& frame) {
  stream.clear();
  streamDraws.clear();
  for (const LineStrip& line : frame.lines) {
    if (line.points.size() < 2) continue;
    const GLint first = static_cast<GLint>(stream.size());
    const float half = line.width * 0.5f;
    const Material& m = line.material;
    const size_t n = line.points.size();
    Vec3 previousSide = cameraRight;
    Vec3 leftPrev{0.f}, rightPrev{0.f};
    float distance = 0.f, uPrev = 0.f;
    for (size_t i = 0; i < n; ++i) {
      const Vec3& p = line.points[i];
      const Vec3 along = Normalized(line.points[std::min(i + 1, n - 1)] - line.points[i == 0 ? 0 : i - 1]);
      const Vec3 toCamera = orthographic ? -cameraForward : Normalized(cameraPosition - p);
      Vec3 side = glm::cross(along, toCamera);
      side = glm::dot(side, side) > 1e-8f ? glm::normalize(side) : previousSide;
      previousSide = side;
      if (i > 0) distance += Distance(line.points[i - 1], p);
      const float u = distance * m.textureScale.x + m.textureOffset.x;
      const Vec3 left = p - side * half, right = p + side * half;
      if (i > 0) {
        const Vec3 corners[4] = {leftPrev, rightPrev, right, left};
        const float v0 = m.textureOffset.y, v1 = v0 + m.textureScale.y;
        const Vec2 uv[4] = {{uPrev, v0}, {uPrev, v1}, {u, v1}, {u, v0}};
        for (int k : {0, 1, 2, 0, 2, 3})
          stream.push_back({corners[k], uv[k], m.color, Vec3(0.5f, 0.5f, 1.f)});
      }
      leftPrev = left;
      rightPrev = right;
      uPrev = u;
    }
    AppendDraw(StreamKind::Line, TextureId(m.texture), Blend::Alpha, StreamMask::None, first);
  }
  for (const ParticleBatch& batch : frame.particles) {
    const GLint first = static_cast<GLint>(stream.size());
    for (const Particle& particle : batch.particles) {
      if (particle.color.a <= 0.f) continue;
      const Vec3 r = cameraRight * (particle.size * 0.5f), u = cameraUp * (particle.size * 0.5f);
      const Vec3& p = particle.position;
      const Vec3 corners[4] = {p - r + u, p + r + u, p + r - u, p - r - u};
      AddStreamQuad(corners, {0.f, 0.f, 1.f, 1.f}, particle.color, 1.f);
    }
    const Blend blend = batch.blend == ParticleBlend::Additive ? Blend::Additive : Blend::Alpha;
    AppendDraw(StreamKind::Particle, TextureId(batch.texture), blend,
               batch.texture ? StreamMask::None : StreamMask::Round, first);
  }
  for (const UiElement& element : frame.ui) {
    const GLint first = static_cast<GLint>(stream.size());
    PixelRect r;
    Vec4 color, uvRect{0.f, 0.f, 1.f, 1.f};
    GLuint texture = whiteId;
    float fill = 1.f;
    if (const UiQuad* quad = std::get_if<UiQuad>(&element)) {
      r = quad->rect;
      color = quad->color * Vec4(1.f, 1.f, 1.f, std::clamp(quad->opacity, 0.f, 1.f));
      uvRect = quad->uvRect;
      texture = TextureId(quad->texture);
      fill = std::clamp(quad->fill, 0.f, 1.f);
    } else {
      const UiText& label = std::get<UiText>(element);
      const TextEntry* entry = Text(label.text, label.pixelSize, Vec3(label.color), label.bold);
      if (!entry) continue;
      // Whole pixels keep glyphs crisp.
      r.width = static_cast<float>(entry->width);
      r.height = static_cast<float>(entry->height);
      r.x = std::round(label.rect.x + (label.rect.width - r.width) * label.alignment.x);
      r.y = std::round(label.rect.y + (label.rect.height - r.height) * label.alignment.y);
      color = Vec4(1.f, 1.f, 1.f, label.color.a * std::clamp(label.opacity, 0.f, 1.f));
      texture = TextureId(entry->texture);
    }
    // A faded-out screen cover still costs every pixel it spans on software GL.
    if (color.a <= 0.f) continue;
    const Vec3 corners[4] = {{r.x, r.y, 0.f},
                             {r.x + r.width, r.y, 0.f},
                             {r.x + r.width, r.y + r.height, 0.f},
                             {r.x, r.y + r.height, 0.f}};
    AddStreamQuad(corners, uvRect, color, fill);
    AppendDraw(StreamKind::Ui, texture, Blend::Alpha, fill < 1.f ? StreamMask::Radial : StreamMask::None,
               first);
  }
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(StreamVertex)),
               stream.empty() ? nullptr : stream.data(), GL_STREAM_DRAW);
}

void GlRenderer::Impl::DrawStream(StreamKind kind, const Mat4& matrix) {
  int bound = -1;
  for (const StreamDraw& draw : streamDraws) {
    if (draw.kind != kind) continue;
    const int mask = static_cast<int>(draw.mask);
    if (bound != mask) {
      const StreamProgram& p = streamPrograms[mask];
      glUseProgram(p.id);
      currentProgram = -1;
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(matrix));
      BindVao(streamVao);
      bound = mask;
    }
    SetBlend(draw.blend);
    BindTexture(draw.texture);
    glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    ++stats.drawCalls;
  }
}

// ---------------------------------------------------------------------------------------------

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererSettings& settings) {
  if (!gl::FunctionsLoaded()) {
    Log::Error("Renderer: no OpenGL context; create a Window before the renderer");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(settings);
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(impl)));
  Impl& r = *renderer->impl_;
  if (!r.BuildPrograms() || !r.BuildShadowMap()) return nullptr;
  r.BuildStreamBuffer();
  const uint8_t white[4] = {255, 255, 255, 255};
  r.white = renderer->CreateTexture(1, 1, white, true, false);
  r.whiteId = r.textures.Get(r.white)->id;
  return renderer;
}

GlRenderer::~GlRenderer() {
  Impl& r = *impl_;
  r.meshes.ForEach([](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  });
  r.textures.ForEach([](GpuTexture& t) { glDeleteTextures(1, &t.id); });
  for (MeshProgram& p : r.meshPrograms)
    if (p.id) glDeleteProgram(p.id);
  if (r.depthProgram) glDeleteProgram(r.depthProgram);
  for (const StreamProgram& p : r.streamPrograms)
    if (p.id) glDeleteProgram(p.id);
  if (r.lastFrame) glDeleteSync(r.lastFrame);
  r.DeleteShadowTargets();
  for (auto& [name, t] : r.targets) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
  }
  if (r.streamVao) glDeleteVertexArrays(1, &r.streamVao);
  if (r.streamVbo) glDeleteBuffers(1, &r.streamVbo);
}

MeshHandle GlRenderer::CreateMesh(const MeshData& mesh, bool dynamic) {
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
  impl_->Upload(gpu, mesh);
  return impl_->meshes.Add(gpu);
}

void GlRenderer::UpdateMesh(MeshHandle handle, const MeshData& mesh) {
  if (GpuMesh* gpu = impl_->meshes.Get(handle)) impl_->Upload(*gpu, mesh);
}

void GlRenderer::DestroyMesh(MeshHandle handle) {
  if (auto gpu = impl_->meshes.Remove(handle)) {
    glDeleteVertexArrays(1, &gpu->vao);
    glDeleteBuffers(1, &gpu->vbo);
    glDeleteBuffers(1, &gpu->ibo);
    impl_->currentVao = ~0u;
  }
}

TextureHandle GlRenderer::CreateTexture(int width, int height, const uint8_t* rgba, bool repeat,
                                        bool linear) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Warn("Renderer: texture of " + std::to_string(width) + " x " + std::to_string(height) +
              (rgba ? "" : " without pixels") + " ignored; pass a size > 0 and RGBA8 data");
    return {};
  }
  GpuTexture tex;
  glGenTextures(1, &tex.id);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  impl_->currentTexture = ~0u;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  tex.width = width;
  tex.height = height;
  return impl_->textures.Add(tex);
}

void GlRenderer::UpdateTexture(TextureHandle handle, int width, int height, const uint8_t* rgba) {
  GpuTexture* tex = impl_->textures.Get(handle);
  if (!tex || handle == impl_->white || width <= 0 || height <= 0 || !rgba) return;
  glBindTexture(GL_TEXTURE_2D, tex->id);
  impl_->currentTexture = ~0u;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (tex->width == width && tex->height == height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    tex->width = width;
    tex->height = height;
  }
}

void GlRenderer::DestroyTexture(TextureHandle handle) {
  if (handle == impl_->white) return;  // shared fallback, lives as long as the renderer
  if (auto tex = impl_->textures.Remove(handle)) {
    glDeleteTextures(1, &tex->id);
    impl_->currentTexture = ~0u;
  }
}

TextureHandle GlRenderer::TextTexture(const std::string& text, int pixelSize, Vec4 color, int* w, int* h,
                                      bool bold) {
  const TextEntry* entry = impl_->Text(text, pixelSize, Vec3(color), bold);
  if (w) *w = entry ? entry->width : 0;
  if (h) *h = entry ? entry->height : 0;
  return entry ? entry->texture : TextureHandle{};
}

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
  Impl& r = *impl_;
  assert(width > 0 && height > 0);
  width = std::max(width, 1);
  height = std::max(height, 1);
  const RenderStats before = r.stats;
  r.stats = {};
  r.stats.meshUploads = before.meshUploads;
  r.stats.textUploads = before.textUploads;
  r.stats.shaderPrograms = before.shaderPrograms;
  ++r.frameIndex;
  r.currentProgram = -1;
  r.currentTexture = ~0u;
  r.currentVao = ~0u;

  const CameraView& camera = frame.camera;
  r.viewProj = ProjectionMatrix(camera, static_cast<float>(width) / height) * ViewMatrix(camera);
  r.cameraPosition = camera.position;
  r.cameraForward = camera.rotation * kForward;
  r.cameraRight = camera.rotation * kRight;
  r.cameraUp = camera.rotation * kUp;
  r.orthographic = camera.orthographic;
  r.shadows = frame.light.shadows != ShadowMode::Off && r.shadowMaps[0].fbo != 0;

  r.SortItems(frame);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (r.shadows) {
    ShadowRegion region = r.FitShadowRegion(frame, width, height);
    ShadowTarget& map = r.shadowMaps[r.shadowTurn];
    r.shadowTurn ^= 1;
    r.ResizeShadowTarget(map, region.size);
    r.stats.shadowTexels = region.size.x * region.size.y;
    const bool kept = r.KeepStaticShadows(frame, region);
    const Mat4 bias = glm::scale(glm::translate(Mat4(1.f), Vec3(0.5f)), Vec3(0.5f));
    r.shadowMatrix = bias * region.ViewProj();
    r.RenderShadowMap(frame, map, region, kept);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    const GLint filter = frame.light.shadows == ShadowMode::Filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glActiveTexture(GL_TEXTURE0);
  }

  // Software GL finishes every queued pass before it binds a texture that one of them draws into, so its
  // rasteriser idles from the first shadowed draw below until the frame is flushed: the time this thread
  // takes to issue the main pass adds to the frame one for one.
  glBindFramebuffer(GL_FRAMEBUFFER, r.targetFbo);
  glViewport(0, 0, width, height);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Outward faces wind clockwise on screen in this left-handed view.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  SetBlend(Blend::None);
  r.DrawItems(frame, r.opaque);

  // Decals are seen from above only, so run-time fans may wind either way.
  SetBlend(Blend::Alpha);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  r.DrawItems(frame, r.decals);
  glDisable(GL_POLYGON_OFFSET_FILL);

  r.BuildStream(frame);
  r.DrawStream(StreamKind::Line, r.viewProj);
  glEnable(GL_CULL_FACE);
  SetBlend(Blend::Alpha);
  r.DrawItems(frame, r.transparent);
  glDisable(GL_CULL_FACE);
  r.DrawStream(StreamKind::Particle, r.viewProj);

  glDisable(GL_DEPTH_TEST);
  const Mat4 pixels = glm::ortho(0.f, static_cast<float>(width), static_cast<float>(height), 0.f, -1.f, 1.f);
  r.DrawStream(StreamKind::Ui, pixels);

  glDepthMask(GL_TRUE);
  SetBlend(Blend::None);
  glBindVertexArray(0);
  r.EvictText();
  if (const GLenum error = glGetError(); error != GL_NO_ERROR && !r.glErrorLogged) {
    Log::Error("Renderer: OpenGL error 0x" + [&] {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%04X", error);
      return std::string(hex);
    }() + " during a frame (logged once)");
    r.glErrorLogged = true;
  }
}

TextureHandle GlRenderer::RenderToTexture(const std::string& name, const RenderFrame& frame, int size) {
  Impl& r = *impl_;
  size = std::clamp(size, 16, 1024);
  Impl::RenderTarget& t = r.targets[name];
  if (t.size != size) {
    if (auto old = r.textures.Remove(t.texture)) glDeleteTextures(1, &old->id);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    GpuTexture color;
    glGenTextures(1, &color.id);
    glBindTexture(GL_TEXTURE_2D, color.id);
    r.currentTexture = ~0u;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    t.texture = r.textures.Add(color);
    t.size = size;
    if (!complete) {
      Log::Error("Renderer: the render texture \"" + name + "\" cannot be drawn into; it stays blank");
      glDeleteFramebuffers(1, &t.fbo);
      t.fbo = 0;
    }
  }
  if (!t.fbo) return t.texture;
  r.targetFbo = t.fbo;
  Render(frame, size, size);
  r.targetFbo = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t.texture;
}

const RenderStats& GlRenderer::Stats() const { return impl_->stats; }

void GlRenderer::Finish() { glFinish(); }

void GlRenderer::PaceFrame() {
  Impl& r = *impl_;
  if (r.lastFrame) {
    glClientWaitSync(r.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
    glDeleteSync(r.lastFrame);
  }
  r.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
  if (pixels.empty()) return pixels;
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);  // single-buffered surfaces draw to the front
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(static_cast<GLenum>(drawBuffer));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL's rows run bottom-up.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pixels.data() + y * row;
    uint8_t* b = pixels.data() + (height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return pixels;
}

bool GlRenderer::SavePng(const std::string& path, int width, int height) {
  return WritePng(path, ReadPixels(width, height), width, height);
}

}  // namespace ss
