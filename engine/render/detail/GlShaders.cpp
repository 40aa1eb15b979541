#include "engine/render/detail/GlShaders.h"

namespace ss::glshaders {

using namespace gl;

// The item colour, set per draw, is a vertex-stage uniform handed on flat: on software GL a fragment uniform
// that changes per draw makes the driver keep a whole rasteriser state (about 30 KB) per draw per frame.
// FACE is `flat` for a faceted mesh, whose light is one value per triangle: that spares software GL two
// interpolations per pixel.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform mat4 uShadowMatrix;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
FACE out vec3 vLit;
FACE out vec3 vShaded;
out vec2 vUv;
out vec3 vShadow;
flat out vec4 vColor;
void main() {
  vColor = uColor;
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vUv = aUv * uUvTransform.zw + uUvTransform.xy;
  // Faces are flat, so the light per vertex is the light per pixel; in shadow only the direct share dims.
  float diffuse = max(dot(normalize(uNormalMatrix * aNormal), uToLight), 0.0);
#ifdef SHADOWS
  vLit = uAmbient + uLightColor * (diffuse * (1.0 - uShadowStrength));
  vShaded = uLightColor * (diffuse * uShadowStrength);
  vec4 s = uShadowMatrix * world;
  vShadow = vec3(s.xy, min(s.z, 1.0));
#else
  vLit = uAmbient + uLightColor * diffuse;
  vShaded = vec3(0.0);
  vShadow = vec3(0.0);
#endif
}
)";

const char* const kMeshFragment = R"(
FACE in vec3 vLit;
FACE in vec3 vShaded;
in vec2 vUv;
in vec3 vShadow;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
#endif
#ifdef LIT
#ifdef SHADOWS
  color.rgb *= vLit + vShaded * texture(uShadowMap, vShadow);
#else
  color.rgb *= vLit;
#endif
#endif
  fragColor = color;
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// A moving caster flattened onto the floor along the light. The floor under it is darkened as the mesh
// shader darkens a shadowed floor, except where a static shadow already lies.
const char* const kFloorShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uOntoFloor;
uniform mat4 uShadowMatrix;
out vec3 vShadow;
void main() {
  vec4 world = uOntoFloor * (uModel * vec4(aPosition, 1.0));
  gl_Position = uViewProj * world;
  // The static map is read at the floor itself, as the floor's own pixels read it.
  vec4 s = uShadowMatrix * vec4(world.x, 0.0, world.z, 1.0);
  vShadow = vec3(s.xy, min(s.z, 1.0));
}
)";

const char* const kFloorShadowFragment = R"(
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec3 uShade;
out vec4 fragColor;
void main() {
  float lit = texture(uShadowMap, vShadow);
  if (lit <= 0.0) discard;
  fragColor = vec4(mix(vec3(1.0), uShade, lit), 1.0);
}
)";

const char* const kStreamVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aExtra;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vExtra;
void main() {
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
  vExtra = aExtra;
}
)";

// vExtra.xy is the position inside the quad (0..1, y down), vExtra.z the radial fill. Each mask is its own
// program: software GL runs both sides of a branch, so one shader for all would pay for the arc's angle on
// every pixel of every quad.
const char* const kStreamFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vExtra;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kTau = 6.28318530718;
void main() {
  vec4 color = vColor * texture(uTexture, vUv);
#ifdef RADIAL
  vec2 p = vec2(vExtra.x - 0.5, 0.5 - vExtra.y);
  float angle = atan(p.x, p.y);
  if (angle < 0.0) angle += kTau;
  if (angle > vExtra.z * kTau) discard;
#endif
#ifdef ROUND
  color.a *= clamp((1.0 - 2.0 * length(vExtra.xy - 0.5)) * 4.0, 0.0, 1.0);
#endif
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[2048] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// GLSL ES gives a fragment stage no float precision and a shadow sampler none in either stage; high
// precision keeps depth compares and texture coordinates as exact as on the desktop.
const char* VersionLines(ShaderTarget target) {
  return target == ShaderTarget::Web ? "#version 300 es\nprecision highp float;\nprecision highp "
                                       "int;\nprecision highp sampler2DShadow;\n"
                                     : "#version 330 core\n";
}

GLuint BuildProgram(const std::string& defines, const char* vertex, const char* fragment, std::string& error,
                    ShaderTarget target) {
  const std::string header = VersionLines(target) + defines;
  const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header + fragment, error) : 0;
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Detached, the stages are deleted at once: attached, the driver would keep their compiled code for as
  // long as the program lives.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[2048] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  error = log;
  glDeleteProgram(program);
  return 0;
}

}  // namespace ss::glshaders
