// The frame: turns one RenderFrame into GL passes, once per Render() call (per frame, and once per
// render-texture camera), on the context's thread. It sorts the items, asks the shadow cache for the light's
// map, then draws opaque meshes, floor decals, lines, transparent meshes, particles and UI, with the stream
// batcher issuing the streamed runs. Mesh shader variants are compiled here on first use. The public
// resource calls hand on to the shared render context and the text cache.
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
#include "engine/render/PngFile.h"
#include "engine/render/detail/CompilerMemory.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/GlApi.h"
#include "engine/render/detail/GlFloorShadows.h"
#include "engine/render/detail/GlRenderContext.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/render/detail/GlShadowCache.h"
#include "engine/render/detail/GlStreamBatcher.h"
#include "engine/render/detail/GlTextCache.h"

namespace ss {

using namespace gl;

namespace {

// Opaque items of one shader variant and texture are ordered near to far in bands this deep, units.
constexpr float kDepthBand = 2.f;

// Frames without a compile after which the compiler's memory is handed back.
constexpr int kQuietFramesBeforeRelease = 10;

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

RenderQueue QueueOf(const DrawItem& item) {
  return item.queue == RenderQueue::Opaque && item.material.transparent ? RenderQueue::Transparent
                                                                        : item.queue;
}

}  // namespace

struct GlRenderer::Impl {
  explicit Impl(const GlRendererSettings& s)
      : text(context, s.fontPath, s.boldFontPath, s.textCacheFrames),
        shadowCache(context, s.shadowMapSize),
        floorShadows(context),
        stream(context, text),
        errorCheckFrames(std::max(s.errorCheckFrames, 1)) {}
  ~Impl();

  // Declared first: the parts below hold references to it and free their own GL objects before it goes.
  GlRenderContext context;
  GlTextCache text;
  GlShadowCache shadowCache;
  GlFloorShadows floorShadows;
  GlStreamBatcher stream;
  MeshProgram meshPrograms[kVariantCount];

  GLsync lastFrame = nullptr;
  // Render textures by name; the main pass draws into `targetFbo` (0: the window).
  struct RenderTarget {
    GLuint fbo = 0, depth = 0;
    int size = 0;
    TextureHandle texture;
  };
  std::unordered_map<std::string, RenderTarget> targets;
  GLuint targetFbo = 0;
  bool glErrorLogged = false;
  int errorCheckFrames = 1;
  int framesSinceErrorCheck = 0;
  int programsAtRelease = 0;  // programs compiled when the compiler's memory was last handed back
  int programsAtLastFrame = 0;
  int quietFrames = 0;  // frames in a row that compiled no program

  // Per-frame scratch, kept to avoid allocations.
  std::vector<std::pair<uint64_t, uint32_t>> sortScratch;
  std::vector<uint32_t> opaque, casters, decals, transparent;
  std::vector<Vec4> spheres;  // world bounding sphere of each item of the frame

  // Frame state.
  Mat4 viewProj{1.f}, shadowMatrix{1.f};
  Vec3 cameraPosition{0.f}, cameraForward{0.f};
  bool shadows = false;

  void BeginFrame(const RenderFrame& frame, int width, int height);
  void SortItems(const RenderFrame& frame);
  void DrawMainPass(const RenderFrame& frame, int width, int height, bool shadowsOnFloor);
  void LogGlError();
  int VariantOf(const Material& material, bool faceted) const;
  bool BuildMeshProgram(int variant);
  // Binds the variant and this frame's shared uniforms; false when it cannot be built.
  bool UseMeshProgram(int variant, const LightSetup& light);
  void DrawItems(const RenderFrame& frame, const std::vector<uint32_t>& list);
  void ReleaseCompilerWhenQuiet();
};

GlRenderer::Impl::~Impl() {
  for (MeshProgram& p : meshPrograms)
    if (p.id) glDeleteProgram(p.id);
  if (lastFrame) glDeleteSync(lastFrame);
  for (auto& [name, t] : targets) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
  }
}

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
  context.currentProgram = -1;
  ++context.stats.shaderPrograms;
  return true;
}

int GlRenderer::Impl::VariantOf(const Material& material, bool faceted) const {
  int variant = 0;
  if (!material.unlit) variant |= kLit | (shadows ? kShadowed : 0) | (faceted ? kFaceted : 0);
  if (material.texture && context.textures.Get(material.texture) != nullptr) variant |= kTextured;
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
    const GpuMesh* mesh = context.meshes.Get(item.mesh);
    const Vec4 local = mesh ? mesh->bounds : Vec4(0.f);
    const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                  glm::length(Vec3(item.model[2]))});
    spheres[i] = Vec4(Vec3(item.model * Vec4(Vec3(local), 1.f)), local.w * scale);
    if (item.material.castsShadows && QueueOf(item) == RenderQueue::Opaque) casters.push_back(i);
    if (!view.Touches(spheres[i])) continue;
    switch (QueueOf(item)) {
      case RenderQueue::Opaque: {
        // By shader variant and texture, then near to far in bands of depth by the back of each item's
        // bounds. Software GL stores a whole rasteriser state (about 30 KB) in the frame's bins at every
        // switch and keeps the bins of every frame in flight, so switches cost memory; within one state,
        // walls and figures drawn first spare shading the floor they cover.
        const float back =
            std::max(glm::dot(Vec3(spheres[i]) - cameraPosition, cameraForward) + spheres[i].w, 0.f);
        const float bands = back / kDepthBand;  // a NaN bound sorts last
        const uint32_t band = bands < 4.0e9f ? static_cast<uint32_t>(bands) : UINT32_MAX;
        const uint64_t key = (static_cast<uint64_t>(VariantOf(item.material, mesh && mesh->faceted)) << 56) |
                             (static_cast<uint64_t>(item.material.texture.index & 0xFFFFFF) << 32) | band;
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

bool GlRenderer::Impl::UseMeshProgram(int variant, const LightSetup& light) {
  if (context.currentProgram == variant) return true;
  if (!BuildMeshProgram(variant)) return false;
  MeshProgram& p = meshPrograms[variant];
  glUseProgram(p.id);
  context.currentProgram = variant;
  if (p.frameStamp == context.frameIndex) return true;
  p.frameStamp = context.frameIndex;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  const Vec3 toLight = -Normalized(light.direction);
  glUniform3fv(p.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
  glUniform1f(p.shadowStrength, std::clamp(light.shadowStrength, 0.f, 1.f));
  return true;
}

void GlRenderer::Impl::DrawItems(const RenderFrame& frame, const std::vector<uint32_t>& list) {
  int lastVariant = -1;
  GLuint lastTexture = 0;
  for (uint32_t i : list) {
    const DrawItem& item = frame.items[i];
    const GpuMesh* mesh = context.meshes.Get(item.mesh);
    if (!mesh || mesh->indexCount == 0) continue;
    const Material& m = item.material;
    const int variant = VariantOf(m, mesh->faceted);
    if (!UseMeshProgram(variant, frame.light)) continue;
    const MeshProgram& p = meshPrograms[variant];
    const GLuint texture = variant & kTextured ? context.TextureId(m.texture) : 0;
    if (texture) context.BindTexture(texture);
    context.stats.stateSwitches += variant != lastVariant || texture != lastTexture;
    lastVariant = variant;
    lastTexture = texture;
    context.BindVao(mesh->vao);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(p.color, 1, glm::value_ptr(m.color));
    if (variant & kTextured) {
      const Vec4 uvTransform(m.textureOffset, m.textureScale);
      glUniform4fv(p.uvTransform, 1, glm::value_ptr(uvTransform));
    }
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++context.stats.drawCalls;
  }
}

// Programs come in bursts (a new screen, a new kind of item), and each compile after a release rebuilds the
// compiler's built-in functions, so the memory goes back once a burst is over.
void GlRenderer::Impl::ReleaseCompilerWhenQuiet() {
  if (context.stats.shaderPrograms == programsAtRelease) return;
  if (context.stats.shaderPrograms != programsAtLastFrame) {
    programsAtLastFrame = context.stats.shaderPrograms;
    quietFrames = 0;
    return;
  }
  if (++quietFrames < kQuietFramesBeforeRelease) return;
  ReleaseCompilerMemory();
  programsAtRelease = context.stats.shaderPrograms;
}

void GlRenderer::Impl::BeginFrame(const RenderFrame& frame, int width, int height) {
  const RenderStats before = context.stats;
  context.stats = {};
  context.stats.meshUploads = before.meshUploads;
  context.stats.textUploads = before.textUploads;
  context.stats.shaderPrograms = before.shaderPrograms;
  context.stats.shadowMapTexels = before.shadowMapTexels;
  ++context.frameIndex;
  context.ForgetBindings();
  const CameraView& camera = frame.camera;
  viewProj = ProjectionMatrix(camera, static_cast<float>(width) / height) * ViewMatrix(camera);
  cameraPosition = camera.position;
  cameraForward = camera.rotation * kForward;
  shadows = frame.light.shadows != ShadowMode::Off && shadowCache.Available();
}

void GlRenderer::Impl::DrawMainPass(const RenderFrame& frame, int width, int height, bool shadowsOnFloor) {
  // Software GL finishes every queued pass before it binds a texture that one of them draws into. The kept
  // static map was drawn frames ago, so its rasteriser works on while this thread issues the main pass; a
  // frame map drawn this frame (no static casters) leaves it idle from the first shadowed draw until the
  // frame is flushed.
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  glViewport(0, 0, width, height);
  glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Outward faces wind clockwise on screen in this left-handed view.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);

  SetBlend(Blend::None);
  DrawItems(frame, opaque);
  if (shadowsOnFloor) floorShadows.Draw(frame, casters, spheres, viewProj, shadowMatrix);

  // Decals are seen from above only, so run-time fans may wind either way.
  SetBlend(Blend::Alpha);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  DrawItems(frame, decals);
  glDisable(GL_POLYGON_OFFSET_FILL);

  stream.Build(frame);
  stream.Draw(StreamKind::Line, viewProj);
  glEnable(GL_CULL_FACE);
  SetBlend(Blend::Alpha);
  DrawItems(frame, transparent);
  glDisable(GL_CULL_FACE);
  stream.Draw(StreamKind::Particle, viewProj);

  glDisable(GL_DEPTH_TEST);
  const Mat4 pixels = glm::ortho(0.f, static_cast<float>(width), static_cast<float>(height), 0.f, -1.f, 1.f);
  stream.Draw(StreamKind::Ui, pixels);

  glDepthMask(GL_TRUE);
  SetBlend(Blend::None);
  glBindVertexArray(0);
}

void GlRenderer::Impl::LogGlError() {
  if (++framesSinceErrorCheck < errorCheckFrames) return;
  framesSinceErrorCheck = 0;
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR || glErrorLogged) return;
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04X", error);
  Log::Error("Renderer: OpenGL error 0x" + std::string(hex) + " during a frame (logged once)");
  glErrorLogged = true;
}

// ---------------------------------------------------------------------------------------------

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The plain mesh variant is built at once, so a driver that cannot compile the mesh shader at all is
// found before the first frame.
std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererSettings& settings) {
  if (!gl::FunctionsLoaded()) {
    Log::Error("Renderer: no OpenGL context; create a Window before the renderer");
    return nullptr;
  }
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::make_unique<Impl>(settings)));
  Impl& r = *renderer->impl_;
  if (!r.BuildMeshProgram(0) || !r.shadowCache.Create() || !r.floorShadows.Create() || !r.stream.Create())
    return nullptr;
  glUseProgram(0);
  r.context.CreateWhite();
  return renderer;
}

GlRenderer::~GlRenderer() = default;

MeshHandle GlRenderer::CreateMesh(const MeshData& mesh, bool dynamic) {
  return impl_->context.CreateMesh(mesh, dynamic);
}

void GlRenderer::UpdateMesh(MeshHandle handle, const MeshData& mesh) {
  if (GpuMesh* gpu = impl_->context.meshes.Get(handle)) impl_->context.Upload(*gpu, mesh);
}

void GlRenderer::DestroyMesh(MeshHandle handle) { impl_->context.DestroyMesh(handle); }

TextureHandle GlRenderer::CreateTexture(int width, int height, const uint8_t* rgba, bool repeat,
                                        bool linear) {
  if (width <= 0 || height <= 0 || !rgba) {
    Log::Warn("Renderer: texture of " + std::to_string(width) + " x " + std::to_string(height) +
              (rgba ? "" : " without pixels") + " ignored; pass a size > 0 and RGBA8 data");
    return {};
  }
  return impl_->context.CreateTexture(width, height, rgba, linear ? GL_LINEAR : GL_NEAREST,
                                      repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void GlRenderer::UpdateTexture(TextureHandle handle, int width, int height, const uint8_t* rgba) {
  impl_->context.UpdateTexture(handle, width, height, rgba);
}

void GlRenderer::DestroyTexture(TextureHandle handle) { impl_->context.DestroyTexture(handle); }

TextureHandle GlRenderer::TextTexture(const std::string& text, int pixelSize, Vec4 color, int* w, int* h,
                                      bool bold) {
  const GlTextCache::Entry* entry = impl_->text.Get(text, pixelSize, Vec3(color), bold);
  if (w) *w = entry ? entry->width : 0;
  if (h) *h = entry ? entry->height : 0;
  return entry ? entry->texture : TextureHandle{};
}

void GlRenderer::Render(const RenderFrame& frame, int width, int height) {
  Impl& r = *impl_;
  assert(width > 0 && height > 0);
  width = std::max(width, 1);
  height = std::max(height, 1);
  r.BeginFrame(frame, width, height);
  r.SortItems(frame);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  GlShadowCache::FrameMap map;
  if (r.shadows) map = r.shadowCache.Render(frame, {r.casters, r.spheres}, width, height);
  r.shadowMatrix = map.matrix;
  r.DrawMainPass(frame, width, height, r.shadows && map.movingOnFloor);
  r.text.Evict();
  r.LogGlError();
  r.ReleaseCompilerWhenQuiet();
}

TextureHandle GlRenderer::RenderToTexture(const std::string& name, const RenderFrame& frame, int size) {
  Impl& r = *impl_;
  size = std::clamp(size, 16, 1024);
  Impl::RenderTarget& t = r.targets[name];
  if (t.size != size) {
    r.context.DestroyTexture(t.texture);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t.texture = r.context.CreateTexture(size, size, nullptr, GL_LINEAR, GL_CLAMP_TO_EDGE);
    const GLuint color = r.context.textures.Get(t.texture)->id;
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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

const RenderStats& GlRenderer::Stats() const { return impl_->context.stats; }

void GlRenderer::Finish() { glFinish(); }

// The browser paces frames itself and refuses a blocking wait on the page's thread (WebGL 2 allows a
// client wait of 0 ns only), so there the fence is not used.
void GlRenderer::PaceFrame() {
#ifndef __EMSCRIPTEN__
  Impl& r = *impl_;
  if (r.lastFrame) {
    glClientWaitSync(r.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
    glDeleteSync(r.lastFrame);
  }
  r.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
  if (pixels.empty()) return pixels;
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);  // single-buffered surfaces draw to the front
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
