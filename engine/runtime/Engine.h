#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/runtime/EngineOptions.h"
#include "engine/runtime/ScriptedInput.h"

namespace ss {

class FramePresenter;

/// Starts and stops the services (preference store, audio, HTTP, window and renderer), which live in
/// their modules' registries, and runs frames in the
/// fixed order: fixed steps with physics, input with the UI event system, Start, Update, agent
/// movement, sequences, LateUpdate, render, removal of destroyed objects, scene switch.
/// The headless driver, the window loop and the tests all step frames through StepFrame.
class Engine {
 public:
  /// Starts the services for `options`; check ok() before use.
  explicit Engine(const EngineOptions& options);
  /// Unloads the scene and stops the services.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Whether every service the mode needs came up (a window or GL context may fail).
  bool ok() const { return ok_; }
  /// The options in use.
  const EngineOptions& options() const { return options_; }

  /// Builds the scene `name` at once; false for an unknown name.
  bool LoadScene(const std::string& name);
  /// Runs one frame; in the headless and offscreen modes its step is exactly 1 / target frame rate.
  void StepFrame();
  /// Runs `frames` frames (stops early on quit).
  void StepFrames(int frames);
  /// Runs the window until it is closed or `maxFrames` frames (0: no limit) have run.
  void RunWindowed(int maxFrames);
  /// Whether the window asked to close.
  bool quitRequested() const { return quit_; }

  /// Scripted input: a press at `screen` (pixels, bottom-left origin) in the next frame, released in the
  /// frame after.
  void Tap(Vec2 screen);
  /// Scripted input: holds the pointer down at `screen` from the next frame until Release.
  void Press(Vec2 screen);
  /// Scripted input: releases a held pointer in the next frame.
  void Release();
  /// Scripted input: the back key (Escape) goes down in the next frame.
  void PressBack() { backScripted_ = true; }

  /// Feeds `events` (a read pointer script) as pointer input, each in the frame it names, alongside any
  /// window input; replaces an earlier replay.
  void SetReplay(std::vector<ScriptedPointerEvent> events);
  /// Writes every pointer event from the next frame on to `path` as a pointer script; false with a log
  /// line when the file cannot be made.
  bool StartRecording(const std::filesystem::path& path);

  /// Writes the last frame as a PNG (offscreen and windowed modes); false with a log line otherwise.
  bool SaveScreenshot(const std::string& path);

 private:
  struct PointerEvent {
    bool down, up;
    Vec2 position;
  };
  void StartServices();
  void StartCalendarClock();
  void StepFrameWithDelta(double dt);
  void WaitForFocus();
  /// Longest step a paced frame takes (seconds): after a stall the game does not leap ahead.
  static constexpr double kMaxStep = 0.1;
  void RunFixedSteps(double dt);
  void FeedInput();
  double NextStep();

  EngineOptions options_;
  bool ok_ = false;
  bool quit_ = false;
  bool held_ = false;
  bool bannerPress_ = false;
  bool focused_ = true;
  bool ownsCalendarClock_ = false;
  bool backScripted_ = false;
  bool soundHeldForPause_ = false;
  Vec2 pointer_{270.f, 480.f};
  std::deque<PointerEvent> scripted_;
  std::unique_ptr<PointerReplay> replay_;
  std::unique_ptr<PointerRecorder> recorder_;
  double fixedAccumulator_ = 0.0;
  std::unique_ptr<FramePresenter> presenter_;
};

}  // namespace ss
