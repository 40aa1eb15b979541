#include "engine/render/detail/GlShadowCache.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/CameraView.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/GlShaders.h"

namespace ss {

using namespace gl;

namespace {

// The kept map of static shadows reaches this many texels past the frame's region on each side, so a
// camera that follows the player redraws it about once per two units walked.
constexpr int kStaticShadowMargin = 64;

// Texel sizes per doubling a shadow region may take (steps of about 4 %).
constexpr float kTexelSteps = 16.f;

// Side of a map that holds nothing, texels.
constexpr int kIdleMapSize = 16;
// Shadowed frames of one kind of map after which the other kind shrinks: a short run of frames without
// static casters (a level being placed) keeps the kept map.
constexpr int kIdleFrames = 30;

// Casters this far outside the view (units) still throw their shadows into it.
constexpr float kShadowMargin = 2.f;

}  // namespace

Mat4 GlShadowCache::Region::ViewProj() const {
  const Vec2 lo = Vec2(corner) * texel, hi = Vec2(corner + size) * texel;
  return glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, zNear, zFar) * rotation;
}

GlShadowCache::~GlShadowCache() {
  if (depthProgram_) glDeleteProgram(depthProgram_);
  DeleteTargets();
}

bool GlShadowCache::Create() {
  std::string error;
  depthProgram_ = glshaders::BuildProgram("", glshaders::kDepthVertex, glshaders::kDepthFragment, error);
  if (!depthProgram_) {
    Log::Error("Renderer: shader failed to build: " + error);
    return false;
  }
  ++context_.stats.shaderPrograms;
  depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
  depthModel_ = glGetUniformLocation(depthProgram_, "uModel");
  if (maxMapSize_ <= 0) return true;
  bool complete = CreateTarget(staticMap_);
  for (Target& map : frameMaps_) complete = CreateTarget(map) && complete;
  if (!complete) {
    Log::Warn("Renderer: the shadow map framebuffer is incomplete on this driver; shadows are off");
    DeleteTargets();
  }
  return true;
}

bool GlShadowCache::CreateTarget(Target& target) {
  glGenTextures(1, &target.texture);
  glBindTexture(GL_TEXTURE_2D, target.texture);
  // Outside the map counts as lit: lookups clamp to the outer ring of texels, which casters never fill.
  // Software GL samples an edge clamp faster than a border colour.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kIdleMapSize, kIdleMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  target.size = glm::ivec2(kIdleMapSize);
  glGenFramebuffers(1, &target.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  return complete;
}

void GlShadowCache::DeleteTargets() {
  for (Target* t : {&staticMap_, &frameMaps_[0], &frameMaps_[1]}) {
    if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    if (t->texture) glDeleteTextures(1, &t->texture);
    *t = {};
  }
}

// A fresh texture reads as far everywhere: the outer ring of a frame map is never drawn again, and lookups
// past the map clamp to it.
void GlShadowCache::Resize(Target& target, glm::ivec2 size) {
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

// A screen change from static casters to none, or back, leaves the other kind of map unused for a long
// time; a kept map is drawn anew from its key when it returns, and a frame map at every use anyway.
void GlShadowCache::ShrinkUnused(bool kept) {
  if (kept != keptLast_) {
    keptLast_ = kept;
    framesOfOneKind_ = 0;
  }
  if (++framesOfOneKind_ != kIdleFrames) return;
  if (kept) {
    for (Target& map : frameMaps_) Resize(map, glm::ivec2(kIdleMapSize));
    return;
  }
  Resize(staticMap_, glm::ivec2(kIdleMapSize));
  staticRegion_ = {};
  staticKey_ = 0;
}

int GlShadowCache::HeldTexels() const {
  int texels = staticMap_.size.x * staticMap_.size.y;
  for (const Target& map : frameMaps_) texels += map.size.x * map.size.y;
  return texels;
}

// The shadowed region spans about the view, so a map much finer than the screen only costs fill and
// memory, which software GL pays in full.
int GlShadowCache::FittedSize(int width, int height) const {
  int size = 256;
  while (size < std::max(width, height)) size *= 2;
  return std::min(size, maxMapSize_);
}

// The light's view over the receivers: a rectangle in light space around the floor the camera sees (or
// the light's own circle), at the texel density of a square map fitted to the screen. A portrait view
// fills about half of that square, and software GL pays for every texel it clears and fills.
GlShadowCache::Region GlShadowCache::Fit(const RenderFrame& frame, int width, int height) const {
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
  const int cap = std::max(maxMapSize_, 16);
  float texel = 2.f * radius / static_cast<float>(FittedSize(width, height));
  texel = std::max(texel, std::max(extent.x, extent.y) / static_cast<float>(cap - 1));
  // Rounded up to one of kTexelSteps sizes per doubling: the view's reach wobbles in its last bits as the
  // camera moves, and the kept map serves only frames of the texel size it was drawn at.
  texel = std::exp2(std::ceil(std::log2(texel) * kTexelSteps) / kTexelSteps);
  Region region;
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
uint64_t GlShadowCache::StaticKey(const RenderFrame& frame, const Casters& casters, const Region& region,
                                  size_t& count) const {
  uint64_t key = 1469598103934665603ull;
  const auto mix = [&key](const void* data, size_t bytes) {
    const auto* words = static_cast<const uint32_t*>(data);
    for (size_t i = 0; i < bytes / 4; ++i) key = (key ^ words[i]) * 1099511628211ull;
  };
  mix(&region.texel, sizeof region.texel);
  mix(&region.rotation, sizeof region.rotation);
  count = 0;
  for (uint32_t i : casters.items) {
    const DrawItem& item = frame.items[i];
    const GpuMesh* mesh = item.isStatic ? context_.meshes.Get(item.mesh) : nullptr;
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
bool GlShadowCache::KeepStatic(const RenderFrame& frame, const Casters& casters, Region& region) {
  size_t count = 0;
  const uint64_t key = StaticKey(frame, casters, region, count);
  if (count == 0) return false;
  const glm::ivec2 offset = region.corner - staticRegion_.corner;
  const bool inside = glm::all(glm::greaterThanEqual(offset, glm::ivec2(0))) &&
                      glm::all(glm::lessThanEqual(offset + region.size, staticRegion_.size));
  if (key != staticKey_ || !inside) {
    staticRegion_ = region;
    staticRegion_.corner -= kStaticShadowMargin;
    staticRegion_.size += 2 * kStaticShadowMargin;
    Resize(staticMap_, staticRegion_.size);
    DrawCasters(frame, casters, staticMap_, staticRegion_, CasterSet::Static);
    staticKey_ = key;
  }
  region.zNear = staticRegion_.zNear;
  region.zFar = staticRegion_.zFar;
  return true;
}

void GlShadowCache::DrawCasters(const RenderFrame& frame, const Casters& casters, const Target& target,
                                const Region& region, CasterSet set) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, target.size.x, target.size.y);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glScissor(1, 1, target.size.x - 2, target.size.y - 2);
  glEnable(GL_SCISSOR_TEST);
  // Closed casters store their far faces: half the fill, and a lit face never shadows itself. Faces turned
  // from the light get no direct light whatever the map says.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.f, 4.f);
  glUseProgram(depthProgram_);
  context_.currentProgram = -1;
  const Mat4 lightViewProj = region.ViewProj();
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  const Frustum light(lightViewProj);
  for (uint32_t i : casters.items) {
    const DrawItem& item = frame.items[i];
    if (set == CasterSet::Static && !item.isStatic) continue;
    if (light.Touches(casters.spheres[i])) context_.DrawMesh(item.mesh, depthModel_, item.model);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlShadowCache::FrameMap GlShadowCache::Render(const RenderFrame& frame, const Casters& casters, int width,
                                              int height) {
  Region region = Fit(frame, width, height);
  context_.stats.shadowTexels = region.size.x * region.size.y;
  const bool kept = KeepStatic(frame, casters, region);
  ShrinkUnused(kept);
  context_.stats.shadowMapTexels = HeldTexels();
  const Target* map = &staticMap_;
  if (!kept) {
    Target& frameMap = frameMaps_[turn_];
    turn_ ^= 1;
    Resize(frameMap, region.size);
    DrawCasters(frame, casters, frameMap, region, CasterSet::All);
    map = &frameMap;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, map->texture);
  const GLint filter = frame.light.shadows == ShadowMode::Filtered ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glActiveTexture(GL_TEXTURE0);
  const Mat4 bias = glm::scale(glm::translate(Mat4(1.f), Vec3(0.5f)), Vec3(0.5f));
  return {bias * (kept ? staticRegion_ : region).ViewProj(), kept};
}

}  // namespace ss
