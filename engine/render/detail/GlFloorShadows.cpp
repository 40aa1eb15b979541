#include "engine/render/detail/GlFloorShadows.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/GlShaders.h"

namespace ss {

using namespace gl;

namespace {

// Shadows lie this far above the floor (units): over rugs and floor marks, under anything standing.
constexpr float kFloorShadowHeight = 0.025f;

// A light this close to level throws shadows too long to draw (the y of its unit direction).
constexpr float kGrazingLight = -0.05f;

}  // namespace

GlFloorShadows::~GlFloorShadows() {
  if (program_) glDeleteProgram(program_);
}

bool GlFloorShadows::Create() {
  std::string error;
  program_ =
      glshaders::BuildProgram("", glshaders::kFloorShadowVertex, glshaders::kFloorShadowFragment, error);
  if (!program_) {
    Log::Error("Renderer: floor shadow shader failed to build: " + error);
    return false;
  }
  ++context_.stats.shaderPrograms;
  const auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
  viewProj_ = at("uViewProj");
  model_ = at("uModel");
  ontoFloor_ = at("uOntoFloor");
  shadowMatrix_ = at("uShadowMatrix");
  shade_ = at("uShade");
  glUseProgram(program_);
  glUniform1i(at("uShadowMap"), 1);
  return true;
}

void GlFloorShadows::Draw(const RenderFrame& frame, const std::vector<uint32_t>& casters,
                          const std::vector<Vec4>& spheres, const Mat4& viewProj, const Mat4& shadowMatrix) {
  const LightSetup& light = frame.light;
  const Vec3 d = Normalized(light.direction);
  if (d.y > kGrazingLight) return;
  // Along the light onto the plane y = h: p' = p - k (p.y - h), with k = d / d.y.
  const Vec3 k = d / d.y;
  Mat4 ontoFloor(1.f);
  ontoFloor[1] = Vec4(-k.x, 0.f, -k.z, 0.f);
  ontoFloor[3] = Vec4(k.x * kFloorShadowHeight, kFloorShadowHeight, k.z * kFloorShadowHeight, 1.f);
  const float stretch = 1.f + glm::length(Vec2(k.x, k.z));
  // What a shadow leaves of an upward face's light, as the mesh shader works it out.
  const Vec3 direct = light.color * std::max(-d.y, 0.f);
  const Vec3 lit = light.ambient + direct;
  const Vec3 shaded = light.ambient + direct * (1.f - std::clamp(light.shadowStrength, 0.f, 1.f));
  const Vec3 shade =
      glm::mix(Vec3(1.f), shaded / glm::max(lit, Vec3(1e-6f)), glm::greaterThan(lit, Vec3(1e-6f)));

  glUseProgram(program_);
  context_.currentProgram = -1;
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(ontoFloor_, 1, GL_FALSE, glm::value_ptr(ontoFloor));
  glUniformMatrix4fv(shadowMatrix_, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniform3fv(shade_, 1, glm::value_ptr(shade));
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.f, -4.f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  glStencilFunc(GL_EQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  const Frustum view(viewProj);
  for (uint32_t i : casters) {
    const DrawItem& item = frame.items[i];
    if (item.isStatic) continue;
    const Vec4 onFloor(Vec3(ontoFloor * Vec4(Vec3(spheres[i]), 1.f)), spheres[i].w * stretch);
    if (view.Touches(onFloor)) context_.DrawMesh(item.mesh, model_, item.model);
  }
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
}

}  // namespace ss
