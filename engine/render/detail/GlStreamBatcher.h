#pragma once
// The stream batcher: lines, particles and UI are rebuilt as quads into one streamed vertex buffer each
// frame, after the opaque and decal passes, and drawn in three runs (world lines, world particles, screen
// UI) in submission order. Neighbouring quads with the same texture, blend and mask merge into one draw; each
// mask (none, round, radial) has its own program, the round and radial ones compiled when a frame first needs
// them: on software GL every program holds about a megabyte, and most screens draw no mask.
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/detail/GlRenderContext.h"
#include "engine/render/detail/GlTextCache.h"

namespace ss {

/// Which run of the frame a streamed draw belongs to.
enum class StreamKind : uint8_t { Line, Particle, Ui };

/// Lines, particles and UI of one frame, as merged draws from one vertex buffer.
class GlStreamBatcher {
 public:
  /// Shares the renderer's resources and text cache, which must outlive it.
  GlStreamBatcher(GlRenderContext& context, GlTextCache& text) : context_(context), text_(text) {}
  /// Frees the programs and the buffer.
  ~GlStreamBatcher();
  GlStreamBatcher(const GlStreamBatcher&) = delete;
  GlStreamBatcher& operator=(const GlStreamBatcher&) = delete;

  /// Compiles the unmasked program and makes the buffer; false (with a log line) when the driver refuses.
  bool Create();
  /// Turns the frame's lines, particles and UI into quads and uploads them; lines face the frame's camera.
  void Build(const RenderFrame& frame);
  /// Issues the built draws of one run with `viewProj` (world or pixel matrix), in submission order.
  void Draw(StreamKind kind, const Mat4& viewProj);

 private:
  // The mask a streamed quad is cut with, one program each.
  enum class Mask : uint8_t { None, Round, Radial };
  static constexpr int kMaskCount = 3;
  // extra.xy is the position inside the quad (0..1), extra.z the radial fill.
  struct Vertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    Vec3 extra;
  };
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1;
    bool failed = false;  // tried once and refused by the driver
  };
  struct DrawRun {
    GLint first = 0;
    GLsizei count = 0;
    GLuint texture = 0;
    StreamKind kind = StreamKind::Line;
    Blend blend = Blend::Alpha;
    Mask mask = Mask::None;
  };

  void BuildLines(const RenderFrame& frame);
  void BuildParticles(const RenderFrame& frame);
  void BuildUi(const RenderFrame& frame);
  void AddQuad(const Vec3 (&corners)[4], Vec4 uvRect, Vec4 color, float fill);
  void Append(StreamKind kind, GLuint texture, Blend blend, Mask mask, GLint first);
  // Compiles the mask's program on first use; false when the driver refuses it.
  bool BuildProgram(Mask mask);

  GlRenderContext& context_;
  GlTextCache& text_;
  Program programs_[kMaskCount];
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<DrawRun> draws_;
};

}  // namespace ss
