#pragma once
// Shader sources and program building for GlRenderer; internal to the render module. One source serves
// both targets: desktop OpenGL 3.3 core and WebGL 2, which differ only in the lines put before it.
#include <string>

#include "engine/render/detail/GlApi.h"

namespace ss::glshaders {

/// Mesh shader: vertex stage; compile with LIT, TEXTURED and SHADOWS defines, and FACE defined as `flat`
/// for a faceted mesh or as nothing.
extern const char* const kMeshVertex;
/// Mesh shader: fragment stage.
extern const char* const kMeshFragment;
/// Shadow-map depth pass, vertex stage.
extern const char* const kDepthVertex;
/// Shadow-map depth pass, fragment stage.
extern const char* const kDepthFragment;
/// A moving caster's shadow flattened onto the floor, vertex stage.
extern const char* const kFloorShadowVertex;
/// The floor shadow's fragment stage: the factor the floor's colour is multiplied by, none where a static
/// shadow already lies.
extern const char* const kFloorShadowFragment;
/// Streamed geometry (lines, particles, UI), vertex stage.
extern const char* const kStreamVertex;
/// Streamed geometry, fragment stage: texture times colour; compile with RADIAL for a radial fill or ROUND
/// for a round particle.
extern const char* const kStreamFragment;

/// The shading languages the one source is compiled as.
enum class ShaderTarget { Desktop, Web };
/// This build's target: the browser under Emscripten, the desktop otherwise.
#ifdef __EMSCRIPTEN__
inline constexpr ShaderTarget kShaderTarget = ShaderTarget::Web;
#else
inline constexpr ShaderTarget kShaderTarget = ShaderTarget::Desktop;
#endif
/// The lines every stage starts with on `target`: the version line, and the precisions WebGL 2 needs.
const char* VersionLines(ShaderTarget target);

/// Compiles and links a program with `defines` (lines of "#define X") after the target's version lines; 0
/// and the driver's message in `error` on failure.
GLuint BuildProgram(const std::string& defines, const char* vertex, const char* fragment, std::string& error,
                    ShaderTarget target = kShaderTarget);

}  // namespace ss::glshaders
