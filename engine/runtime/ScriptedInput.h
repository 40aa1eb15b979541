#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WindowSize.h"
#include "engine/runtime/FramePresenter.h"

namespace ss {

/// The window that script coordinates are written for: the game's window, top-left origin. Other window
/// sizes are scaled from it.
inline constexpr Vec2 kScriptWindow{kWindowSize};

/// One line of a pointer script: `FRAME down|move|up X Y`.
struct ScriptedPointerEvent {
  /// The frame it happens in; the first frame is 1.
  uint64_t frame = 1;
  /// Press, release or move.
  PointerSample::Kind kind = PointerSample::Kind::Down;
  /// Window pixels of the 540 x 960 script window, top-left origin.
  Vec2 position{0.f};
};

/// Why a script cannot be read: its 1-based line number and what is wrong there.
struct ScriptError {
  int line = 0;
  std::string message;
};

/// Reads a pointer script: one event a line, `#` starts a comment, blank lines are skipped; frames start
/// at 1 and never go back. The first malformed line ends the reading with its error.
std::variant<std::vector<ScriptedPointerEvent>, ScriptError> ParsePointerScript(std::istream& in);
/// The script line of `event`, without a line break.
std::string FormatPointerEvent(const ScriptedPointerEvent& event);
/// `event`'s position in the window of `screen` pixels, bottom-left origin (what Input uses).
Vec2 ScriptToScreen(Vec2 script, Vec2 screen);
/// The script position of a window point in the window of `screen` pixels, bottom-left origin.
Vec2 ScreenToScript(Vec2 point, Vec2 screen);

/// Feeds a read script frame by frame.
class PointerReplay {
 public:
  /// Replays `events` (in frame order).
  explicit PointerReplay(std::vector<ScriptedPointerEvent> events) : events_(std::move(events)) {}
  /// Appends this frame's events to `out` as window samples of a `screen`-sized window; events of
  /// frames already past are dropped.
  void TakeFrame(uint64_t frame, Vec2 screen, std::vector<PointerSample>& out);
  /// Whether every event has been fed.
  bool done() const { return next_ >= events_.size(); }

 private:
  std::vector<ScriptedPointerEvent> events_;
  size_t next_ = 0;
};

/// Writes a session's pointer events as a script, a line as each happens, so that a crash keeps them.
class PointerRecorder {
 public:
  /// Starts the file `path` with a comment line; check ok().
  explicit PointerRecorder(const std::filesystem::path& path);
  /// Whether the file could be opened.
  bool ok() const { return static_cast<bool>(out_); }
  /// Writes `sample`, seen in `frame` in a window of `screen` pixels.
  void Write(uint64_t frame, const PointerSample& sample, Vec2 screen);

 private:
  std::ofstream out_;
};

}  // namespace ss
