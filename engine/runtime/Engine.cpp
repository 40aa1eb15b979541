#include "engine/runtime/Engine.h"

#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/BannerSlot.h"
#include "engine/platform/Config.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/platform/TextResources.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "engine/runtime/FramePresenter.h"
#include "engine/runtime/PresenterFactory.h"
#include "engine/runtime/ServiceReportSections.h"
#include "engine/runtime/UiReport.h"
#include "engine/ui/EventSystem.h"

namespace ss {
namespace {
constexpr double kFixedSlack = 1e-7;
}  // namespace

Engine::Engine(const EngineOptions& options) : options_(options) {
  // A report's log is its own game's: an earlier engine in this process leaves its lines behind.
  Log::Clear();
  Time::Reset();
  Input::Reset();
  // The game lowers the shadow quality for the device once per run; a new run starts from the default.
  Light::shadows = ShadowMode::Hard;
  if (options_.seed)
    Random::Seed(*options_.seed);
  else
    Random::SeedFromEntropy();
  StartServices();
}

Engine::~Engine() {
  SceneManager::Clear();
  NavSystem::Clear();
  // Bullet's broadphase keeps its history (body slots, pair order): the next game must not inherit it.
  Physics::Reset();
  presenter_.reset();
  AudioSystem::Install(nullptr);
  HttpClient::Install(nullptr);
  UrlOpener::SetHandler(nullptr);
  NotificationScheduler::Install(nullptr);
  if (ownsCalendarClock_) WallClock::SetSource(nullptr);
  Prefs::Install(nullptr);
  DataFolder::SetMain(std::nullopt);
  BannerSlot::Clear(nullptr);
  AdsSdk::Install(nullptr);
  Log::SetFile({});
}

void Engine::StartServices() {
  RegisterUiReport();
  if (!options_.assetsDir.empty()) TextResources::SetAssetsRoot(options_.assetsDir);
  if (options_.inMemoryPrefs) {
    Prefs::Install(PrefStore::OpenInMemory());
    // Files (downloaded media) still need a folder when the caller names one.
    if (!options_.dataDir.empty()) DataFolder::SetMain(DataFolder::Open(options_.dataDir));
  } else {
    const auto folder = DataFolder::Open(options_.dataDir);
    if (folder) {
      Log::SetFile(folder->Path() / "shadowstep.log");
      Config::Main() = Config::Load(folder->Path() / "config.json");
      Prefs::Install(PrefStore::Open(folder->Path() / "prefs.db"));
      DataFolder::SetMain(folder);
    } else {
      Log::Error(
          "no data folder could be made; saved progress lives in memory only this run (set --data-dir)");
      Prefs::Install(PrefStore::OpenInMemory());
    }
  }
  HttpClient::Install(std::make_unique<HttpClient>());
  StartCalendarClock();
  RegisterServiceReportSections();
  // Paced frames never wait for a video picture; unpaced ones do, so decoding takes no game time.
  VideoDecoder::SetWaitForPictures(options_.mode != RunMode::Windowed);
  if (options_.mode == RunMode::Windowed) {
    UrlOpener::SetHandler(nullptr);
    NotificationScheduler::Install(NotificationScheduler::ForDesktop());
  } else {
    // Runs without a person in front of them must not open browsers.
    UrlOpener::SetHandler([](const std::string& url) {
      Log::Info("OpenURL (not opened in this mode): " + url);
      return true;
    });
    // Nor leave reminders on the desktop or in the user's session manager.
    NotificationScheduler::Install(NotificationScheduler::Quiet());
  }
  if (options_.mode == RunMode::Headless) {
    AudioSystem::Install(std::make_unique<NullAudioBackend>());
    ok_ = true;
    return;
  }
  presenter_ = CreatePresenter(options_);
  ok_ = presenter_ != nullptr;
  if (ok_) Input::SetScreenSize(presenter_->ScreenSize());
}

void Engine::StartCalendarClock() {
  const std::string& start = Config::Main().Get(Config::Key::ClockStart);
  if (start.empty()) return;
  const std::optional<int64_t> moment = WallClock::ParseLocal(start);
  if (!moment) {
    Log::Warn("setting clockStart is \"" + start +
              "\", not a local time \"YYYY-MM-DD HH:MM:SS\"; the calendar clock is the system's");
    return;
  }
  // Game time, not the machine's, moves it on: a replay meets the same dates again.
  WallClock::SetSource([origin = *moment] { return origin + static_cast<int64_t>(Time::time()); });
  ownsCalendarClock_ = true;
}

bool Engine::LoadScene(const std::string& name) {
  NavSystem::Clear();
  return SceneManager::LoadNow(name);
}

void Engine::Tap(Vec2 screen) {
  scripted_.push_back({true, false, screen});
  scripted_.push_back({false, true, screen});
}

void Engine::Press(Vec2 screen) { scripted_.push_back({true, false, screen}); }

void Engine::Release() { scripted_.push_back({false, true, pointer_}); }

void Engine::SetReplay(std::vector<ScriptedPointerEvent> events) {
  replay_ = std::make_unique<PointerReplay>(std::move(events));
}

bool Engine::StartRecording(const std::filesystem::path& path) {
  auto recorder = std::make_unique<PointerRecorder>(path);
  if (!recorder->ok()) {
    Log::Error("cannot write the pointer recording " + path.string() + "; check that its folder exists");
    return false;
  }
  recorder_ = std::move(recorder);
  return true;
}

void Engine::FeedInput() {
  std::vector<PointerSample> samples;
  if (!scripted_.empty()) {
    const PointerEvent e = scripted_.front();
    scripted_.pop_front();
    samples.push_back({e.down ? PointerSample::Kind::Down : PointerSample::Kind::Up, e.position});
  }
  if (replay_) replay_->TakeFrame(Time::frameCount(), Input::screenSize(), samples);
  if (presenter_) {
    presenter_->PollEvents(samples, quit_, focused_);
    Input::SetScreenSize(presenter_->ScreenSize());
  }
  bool down = false, up = false;
  for (const PointerSample& s : samples) {
    pointer_ = s.position;
    down = down || s.kind == PointerSample::Kind::Down;
    up = up || s.kind == PointerSample::Kind::Up;
    // Moves matter only while pressed; hovering is left out of recordings.
    if (recorder_ && (s.kind != PointerSample::Kind::Move || held_))
      recorder_->Write(Time::frameCount(), s, Input::screenSize());
  }
  // A shown banner takes the presses that land on it, as an ad view over the game does, up to the release.
  if (down && !held_ && BannerSlot::TakePress(pointer_, Input::screenSize())) bannerPress_ = true;
  if (bannerPress_) {
    bannerPress_ = !up;
    down = up = false;
  }
  if (down) held_ = true;
  Input::SetFrameState(down, held_, up, pointer_);
  Input::SetBackDown(std::exchange(backScripted_, false) || (presenter_ && presenter_->TakeBackPress()));
  if (up) held_ = false;
}

double Engine::NextStep() { return 1.0 / Time::targetFrameRate(); }

void Engine::RunFixedSteps(double dt) {
  Scene& scene = SceneManager::Active();
  fixedAccumulator_ += dt;
  const double step = Time::fixedDeltaTime();
  while (fixedAccumulator_ + kFixedSlack >= step) {
    fixedAccumulator_ -= step;
    scene.RunFixedUpdate();
    Physics::Step();
  }
}

void Engine::StepFrame() { StepFrameWithDelta(NextStep()); }

void Engine::StepFrameWithDelta(double dt) {
  Scene* scene = SceneManager::ActiveOrNull();
  if (!scene) return;
  // A pause holds game time: the frame still takes input and draws, with a zero step.
  const bool paused = Time::paused();
  if (paused != soundHeldForPause_) AudioSystem::Backend().PauseAll(soundHeldForPause_ = paused);
  if (paused) dt = 0.0;
  Time::BeginFrame(dt);
  AudioSystem::Backend().Update(Time::time());
  if (!paused) RunFixedSteps(dt);
  FeedInput();
  if (EventSystem* events = EventSystem::Current()) events->ProcessPointer();
  scene->RunStart();
  scene->RunUpdate();
  if (!paused) NavSystem::StepAgents(static_cast<float>(dt));
  // Unpaced frames give the network no game time: an answer lands in the same frame at any load.
  if (options_.waitForNetwork) {
    HttpClient::Main().UpdateUntilIdle();
    AdsSdk::Main().WaitForLoads();
  } else {
    HttpClient::Main().Update();
    AdsSdk::Main().Update();
  }
  NotificationScheduler::Main().Update();
  if (!paused) scene->RunSequences();
  scene->RunLateUpdate();
  if (presenter_) presenter_->Present(*scene);
  scene->FlushDestroyed();
  if (SceneManager::ApplyPendingLoad()) {
    // A new level builds its own mesh; the old one must not guide the new scene's agents.
    NavSystem::Clear();
  }
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) StepFrame();
}

bool Engine::SaveScreenshot(const std::string& path) {
  if (!presenter_) {
    Log::Error("--screenshot needs --offscreen or a window; headless runs draw nothing");
    return false;
  }
  return presenter_->SaveScreenshot(path);
}

}  // namespace ss
