/*
 * Turns a frame's lines, particles and UI elements into one array of triangles and draws them kind
 * by kind. Build refills the vertices and the list of runs on the CPU and uploads them once; Draw
 * then walks the runs of one kind, so Create comes first and Build precedes the frame's Draw
 * calls. A run is a range of vertices sharing kind, texture, blend and mask, and runs keep the
 * order in which elements were added. Each mask has its own program, the plain one built in Create
 * and the others when a run first needs them.
 */
#include "engine/render/detail/GlStreamBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/detail/GlShaders.h"

namespace ss {

using namespace gl;

GlStreamBatcher::~GlStreamBatcher() {
  for (const Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

// A mask is tried only once: after a failure the flag answers for it, so a broken shader is
// neither recompiled nor logged again on later frames.
bool GlStreamBatcher::BuildProgram(Mask mask) {
  Program& p = programs_[static_cast<int>(mask)];
  if (p.id || p.failed) return p.id != 0;
  // Indexed by the mask's value, as programs_ is, so this order has to follow the enum.
  const char* const maskDefines[kMaskCount] = {"", "#define ROUND\n", "#define RADIAL\n"};
  std::string error;
  p.id = glshaders::BuildProgram(maskDefines[static_cast<int>(mask)], glshaders::kStreamVertex,
                                 glshaders::kStreamFragment, error);
  if (!p.id) {
    p.failed = true;
    Log::Error("Renderer: stream shader failed to build: " + error + "; quads drawn with it are left out");
    return false;
  }
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
  // The program was bound without going through context_, so its record of the current one is
  // dropped.
  context_.currentProgram = -1;
  ++context_.stats.shaderPrograms;
  return true;
}

bool GlStreamBatcher::Create() {
  if (!BuildProgram(Mask::None)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(Vertex);
  // The locations are those kStreamVertex declares: 0 position, 1 uv, 2 colour, 3 extra.
  SetVertexLayout(0, 3, stride, offsetof(Vertex, position));
  SetVertexLayout(1, 2, stride, offsetof(Vertex, uv));
  SetVertexLayout(2, 4, stride, offsetof(Vertex, color));
  SetVertexLayout(3, 3, stride, offsetof(Vertex, extra));
  glBindVertexArray(0);
  return true;
}

// uvRect holds left, top, right, bottom. The quad becomes two triangles sharing the diagonal from
// corner 0 to 2, six vertices without an index buffer; fill is the same on all six, so it reaches
// the fragment stage unchanged.
void GlStreamBatcher::AddQuad(const Vec3 (&c)[4], Vec4 uvRect, Vec4 color, float fill) {
  // Corners in order top-left, top-right, bottom-right, bottom-left.
  const Vec2 uv[4] = {{uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}, {uvRect.x, uvRect.w}};
  const Vec2 local[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
  for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back({c[k], uv[k], color, Vec3(local[k], fill)});
}

// Closes the run that began at vertex `first`. Only the last run may grow, since joining an
// earlier one would change the blending order: a run of 6 vertices at 0 followed by 12 alike at 6
// becomes one draw of 18.
void GlStreamBatcher::Append(StreamKind kind, GLuint texture, Blend blend, Mask mask, GLint first) {
  const GLsizei count = static_cast<GLsizei>(vertices_.size()) - first;
  if (count <= 0) return;
  if (!draws_.empty()) {
    DrawRun& last = draws_.back();
    if (last.kind == kind && last.texture == texture && last.blend == blend && last.mask == mask &&
        last.first + last.count == first) {
      last.count += count;
      return;
    }
  }
  draws_.push_back({first, count, texture, kind, blend, mask});
}

// Each strip becomes a ribbon facing the camera, n points giving n - 1 quads. Neighbouring quads
// share the two edge points at their joint, so bends leave no gaps.
void GlStreamBatcher::BuildLines(const RenderFrame& frame) {
  const CameraView& camera = frame.camera;
  const Vec3 cameraForward = camera.rotation * kForward, cameraRight = camera.rotation * kRight;
  for (const LineStrip& line : frame.lines) {
    if (line.points.size() < 2) continue;
    const GLint first = static_cast<GLint>(vertices_.size());
    const float half = line.width * 0.5f;
    const Material& m = line.material;
    const size_t n = line.points.size();
    Vec3 previousSide = cameraRight;
    Vec3 leftPrev{0.f}, rightPrev{0.f};
    float distance = 0.f, uPrev = 0.f;
    for (size_t i = 0; i < n; ++i) {
      const Vec3& p = line.points[i];
      // An inner point takes the direction from its previous to its next neighbour, an end point
      // that of its own segment. For (0,0,0), (1,0,0), (1,0,1) the middle one points along
      // (1,0,1), halfway round the corner.
      const Vec3 along = Normalized(line.points[std::min(i + 1, n - 1)] - line.points[i == 0 ? 0 : i - 1]);
      const Vec3 toCamera = camera.orthographic ? -cameraForward : Normalized(camera.position - p);
      Vec3 side = glm::cross(along, toCamera);
      // Where the line runs straight at the camera the cross product vanishes and has no usable
      // direction, so the last side is kept.
      side = glm::dot(side, side) > 1e-8f ? glm::normalize(side) : previousSide;
      previousSide = side;
      if (i > 0) distance += Distance(line.points[i - 1], p);
      // u follows the length walked, not the point count, so unevenly spaced points do not stretch
      // the texture.
      const float u = distance * m.textureScale.x + m.textureOffset.x;
      const Vec3 left = p - side * half, right = p + side * half;
      if (i > 0) {
        const Vec3 corners[4] = {leftPrev, rightPrev, right, left};
        const float v0 = m.textureOffset.y, v1 = v0 + m.textureScale.y;
        const Vec2 uv[4] = {{uPrev, v0}, {uPrev, v1}, {u, v1}, {u, v0}};
        for (int k : {0, 1, 2, 0, 2, 3})
          vertices_.push_back({corners[k], uv[k], m.color, Vec3(0.5f, 0.5f, 1.f)});
      }
      leftPrev = left;
      rightPrev = right;
      uPrev = u;
    }
    Append(StreamKind::Line, context_.TextureId(m.texture), Blend::Alpha, Mask::None, first);
  }
}

void GlStreamBatcher::BuildParticles(const RenderFrame& frame) {
  const Vec3 cameraRight = frame.camera.rotation * kRight, cameraUp = frame.camera.rotation * kUp;
  for (const ParticleBatch& batch : frame.particles) {
    const GLint first = static_cast<GLint>(vertices_.size());
    for (const Particle& particle : batch.particles) {
      if (particle.color.a <= 0.f) continue;
      const Vec3 r = cameraRight * (particle.size * 0.5f), u = cameraUp * (particle.size * 0.5f);
      const Vec3& p = particle.position;
      const Vec3 corners[4] = {p - r + u, p + r + u, p + r - u, p - r - u};
      AddQuad(corners, {0.f, 0.f, 1.f, 1.f}, particle.color, 1.f);
    }
    const Blend blend = batch.blend == ParticleBlend::Additive ? Blend::Additive : Blend::Alpha;
    // Without a texture the Round mask cuts each quad to a disc whose alpha fades over the outer
    // quarter of its radius.
    Append(StreamKind::Particle, context_.TextureId(batch.texture), blend,
           batch.texture ? Mask::None : Mask::Round, first);
  }
}

void GlStreamBatcher::BuildUi(const RenderFrame& frame) {
  for (const UiElement& element : frame.ui) {
    const GLint first = static_cast<GLint>(vertices_.size());
    PixelRect r;
    Vec4 color, uvRect{0.f, 0.f, 1.f, 1.f};
    GLuint texture = context_.whiteId;
    float fill = 1.f;
    if (const UiQuad* quad = std::get_if<UiQuad>(&element)) {
      r = quad->rect;
      color = quad->color * Vec4(1.f, 1.f, 1.f, std::clamp(quad->opacity, 0.f, 1.f));
      uvRect = quad->uvRect;
      texture = context_.TextureId(quad->texture);
      fill = std::clamp(quad->fill, 0.f, 1.f);
    } else {
      const UiText& label = std::get<UiText>(element);
      const GlTextCache::Entry* entry = text_.Get(label.text, label.pixelSize, Vec3(label.color), label.bold);
      if (!entry) continue;
      // Whole pixels keep glyphs crisp.
      r.width = static_cast<float>(entry->width);
      r.height = static_cast<float>(entry->height);
      // With x 10, width 100, a text 41 wide and alignment 0.5, this is 10 + 59 * 0.5 = 39.5,
      // rounded to 40.
      r.x = std::round(label.rect.x + (label.rect.width - r.width) * label.alignment.x);
      r.y = std::round(label.rect.y + (label.rect.height - r.height) * label.alignment.y);
      // The label's colour was already handed to the text cache, so only alpha is applied here.
      color = Vec4(1.f, 1.f, 1.f, label.color.a * std::clamp(label.opacity, 0.f, 1.f));
      texture = context_.TextureId(entry->texture);
    }
    // A faded-out screen cover still costs every pixel it spans on software GL.
    if (color.a <= 0.f) continue;
    const Vec3 corners[4] = {{r.x, r.y, 0.f},
                             {r.x + r.width, r.y, 0.f},
                             {r.x + r.width, r.y + r.height, 0.f},
                             {r.x, r.y + r.height, 0.f}};
    AddQuad(corners, uvRect, color, fill);
    // A fill of 0.25 keeps the quarter clockwise from the top; a full quad skips the angle test.
    Append(StreamKind::Ui, texture, Blend::Alpha, fill < 1.f ? Mask::Radial : Mask::None, first);
  }
}

void GlStreamBatcher::Build(const RenderFrame& frame) {
  vertices_.clear();
  draws_.clear();
  BuildLines(frame);
  BuildParticles(frame);
  BuildUi(frame);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replacing the whole store lets the driver keep the old one for draws still in flight instead
  // of waiting.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.empty() ? nullptr : vertices_.data(), GL_STREAM_DRAW);
}

void GlStreamBatcher::Draw(StreamKind kind, const Mat4& viewProj) {
  // Starts at no mask, so the first run drawn in each call uploads viewProj, even if its program
  // still holds another call's matrix.
  int bound = -1;
  for (const DrawRun& draw : draws_) {
    if (draw.kind != kind) continue;
    const int mask = static_cast<int>(draw.mask);
    if (bound != mask) {
      // A run whose program failed is skipped, and the earlier program stays bound for the runs
      // after it.
      if (!BuildProgram(draw.mask)) continue;
      const Program& p = programs_[mask];
      glUseProgram(p.id);
      context_.currentProgram = -1;
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
      context_.BindVao(vao_);
      bound = mask;
    }
    SetBlend(draw.blend);
    context_.BindTexture(draw.texture);
    glDrawArrays(GL_TRIANGLES, draw.first, draw.count);
    ++context_.stats.drawCalls;
  }
}

}  // namespace ss
