#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/Autoplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Report.h"
#include "engine/runtime/ScriptedInput.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Global_Variable.h"

namespace ss {
namespace {

// Ten seconds of play at 50 fps: enough for a look at a level in a report or a screenshot.
constexpr int kDefaultHeadlessFrames = 500;
// Without --frames the bot plays on for an hour of game time, about 40 levels.
constexpr int kAutoplayFrameLimit = 3600 * 50;

void StoreCommandLinePrefs(const CommandLine& cl) {
  if (cl.level) Global_Variable::CurrentLevel(*cl.level);
  for (const auto& [key, value] : cl.prefs) {
    if (const int* n = std::get_if<int>(&value))
      Prefs::SetInt(key, *n);
    else
      Prefs::SetString(key, std::get<std::string>(value));
  }
}

// A window needs a display; without one the game would run unseen until killed. An explicit video
// driver is the user's choice and is left to it.
bool NoDisplayForWindow(const CommandLine& cl) {
  auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return !value || !*value;
  };
  return cl.engine.mode == RunMode::Windowed && unset("DISPLAY") && unset("WAYLAND_DISPLAY") &&
         unset("SDL_VIDEODRIVER");
}

std::string StartScene(const CommandLine& cl) {
  if (!cl.scene.empty()) return cl.scene;
  const auto names = SceneManager::RegisteredNames();
  return names.empty() ? std::string() : names.front();
}

void RunAutoplay(Engine& engine, const CommandLine& cl) {
  Autoplay bot(engine);
  bot.Run(Autoplay::kNoLastLevel, cl.frames > 0 ? cl.frames : kAutoplayFrameLimit, &std::cout);
}

// Reads the --replay script; on a bad line says which and returns false.
bool LoadReplay(const std::string& file, std::vector<ScriptedPointerEvent>& events) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "shadowstep: cannot read the replay %s\n", file.c_str());
    return false;
  }
  auto parsed = ParsePointerScript(in);
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    std::fprintf(stderr, "shadowstep: %s line %d: %s\n", file.c_str(), error->line, error->message.c_str());
    return false;
  }
  events = std::move(std::get<std::vector<ScriptedPointerEvent>>(parsed));
  return true;
}

}  // namespace

int RunApp(const CommandLine& cl) {
  if (NoDisplayForWindow(cl)) {
    std::fprintf(
        stderr,
        "shadowstep: no display (DISPLAY and WAYLAND_DISPLAY are unset); run headless with "
        "--headless (--autoplay to let the bot play) or render without a display with --offscreen\n");
    return 2;
  }
  std::vector<ScriptedPointerEvent> replay;
  if (!cl.replay.empty() && !LoadReplay(cl.replay, replay)) return 2;
  RegisterGameScenes();
  EngineOptions options = cl.engine;
  if (options.assetsDir.empty()) options.assetsDir = SHADOWSTEP_ASSETS_DIR;
  Engine engine(options);
  if (!engine.ok()) {
    std::fprintf(stderr, "shadowstep: the display could not be opened; try --offscreen or --headless\n");
    return 1;
  }
  StoreCommandLinePrefs(cl);
  if (!cl.replay.empty()) engine.SetReplay(std::move(replay));
  if (!cl.record.empty() && !engine.StartRecording(cl.record)) return 1;
  const std::string scene = StartScene(cl);
  if (!engine.LoadScene(scene)) {
    std::fprintf(stderr, "shadowstep: no scene named \"%s\"\n", scene.c_str());
    return 2;
  }
  if (cl.autoplay)
    RunAutoplay(engine, cl);
  else if (cl.engine.mode == RunMode::Windowed)
    engine.RunWindowed(cl.frames);
  else
    engine.StepFrames(cl.frames > 0 ? cl.frames : kDefaultHeadlessFrames);
  int code = 0;
  if (!cl.screenshot.empty() && !engine.SaveScreenshot(cl.screenshot)) code = 1;
  if (!cl.report.empty() && !WriteReport(cl.report)) code = 1;
  return code;
}

}  // namespace ss
