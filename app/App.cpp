#include "app/App.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "app/Autoplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Report.h"
#include "game/scenes/GameScenes.h"

namespace ss {
namespace {

// Ten seconds of play at 50 fps: enough for a look at a level in a report or a screenshot.
constexpr int kDefaultHeadlessFrames = 500;
// The bot plays the shipped levels; an hour of game time is far more than it needs for them.
constexpr int kAutoplayLastLevel = 30;
constexpr int kAutoplayFrameLimit = 3600 * 50;

void StoreCommandLinePrefs(const CommandLine& cl) {
  if (cl.level) Prefs::SetInt("CurrentLevel", *cl.level);
  for (const auto& [key, value] : cl.prefs) {
    if (const int* n = std::get_if<int>(&value))
      Prefs::SetInt(key, *n);
    else
      Prefs::SetString(key, std::get<std::string>(value));
  }
}

std::string StartScene(const CommandLine& cl) {
  if (!cl.scene.empty()) return cl.scene;
  const auto names = SceneManager::RegisteredNames();
  return names.empty() ? std::string() : names.front();
}

void RunAutoplay(Engine& engine, const CommandLine& cl) {
  const int lastLevel = std::max(kAutoplayLastLevel, Prefs::GetInt("CurrentLevel", 1));
  Autoplay bot(engine);
  bot.Run(lastLevel, cl.frames > 0 ? cl.frames : kAutoplayFrameLimit, &std::cout);
}

}  // namespace

int RunApp(const CommandLine& cl) {
  RegisterGameScenes();
  EngineOptions options = cl.engine;
  if (options.assetsDir.empty()) options.assetsDir = SHADOWSTEP_ASSETS_DIR;
  Engine engine(options);
  if (!engine.ok()) {
    std::fprintf(stderr, "shadowstep: the display could not be opened; try --offscreen or --headless\n");
    return 1;
  }
  StoreCommandLinePrefs(cl);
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
