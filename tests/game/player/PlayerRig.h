#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/GameController.h"
#include "game/guards/AiPlayerController.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerController.h"
#include "game/player/Skins.h"
#include "game/scenes/PlayerObject.h"
#include "tests/engine/core/ObjectPhases.h"

namespace ss::test {

/// The real player object of skin 0 with its marker, a game controller and a generator list of
/// guards, in a scene without a level: contacts come from colliders placed on the player.
class PlayerRig : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    previousPrefs_ = Prefs::Install(PrefStore::OpenInMemory());
    Prefs::SetInt("CurrentLevel", 3);
    SceneManager::Clear();
    SceneManager::Register("Rig", [](ss::Scene&) {});
    SceneManager::LoadNow("Rig");
    Scene().CreateObject("MainCamera");
    GameController& game = Scene().CreateObject("GameController").AddComponent<GameController>();
    game.SetEnabled(false);  // its Start would look for a whole interface
    game._gameStart = true;
    LevelGenerator& generator = Scene().CreateObject("LevelGenerator").AddComponent<LevelGenerator>();
    generator.SetEnabled(false);  // its Start would build a level
    LevelGenerator::Instance = Ref<LevelGenerator>(generator);
    aim_ = &BuildTargetAim(Scene());
    PlayFeedback& feedback = Scene().CreateObject("PlayFeedback").AddComponent<PlayFeedback>();
    player_ = &BuildPlayerObject(Scene(), Skins()[0], *aim_, feedback);
  }
  void TearDown() override {
    SceneManager::Clear();
    Prefs::Install(std::move(previousPrefs_));
  }

  ss::Scene& Scene() { return SceneManager::Active(); }
  GameController& Game() { return *GameController::Instance; }
  PlayerController& Controller() { return *player_->GetComponent<PlayerController>(); }

  /// A listed guard at `p` with a disabled controller (it starts nothing) that remembers its alerts for
  /// TimetoNormal = 100 s; `touchable` gives it a body tagged "Aiplayer".
  GameObject& AddGuard(Vec3 p, bool touchable = false) {
    GameObject& g =
        Scene().CreateObject("AiPlayer" + std::to_string(LevelGenerator::Instance->AiPlayers.size() + 1));
    g.transform().SetPosition(p);
    g.AddComponent<NavMeshAgent>();
    if (touchable) {
      g.SetTag("Aiplayer");
      g.AddComponent<Collider>(ColliderShape::Sphere(0.4f, {0.f, 1.f, 0.f}), true);
    }
    AiPlayerController& c = g.AddComponent<AiPlayerController>();
    c.SetEnabled(false);
    c.Speed = 7.f;
    c.TimetoNormal = 100.f;
    LevelGenerator::Instance->AiPlayers.emplace_back(g);
    return g;
  }

  /// Activates the player as the generator does, and runs its first frame.
  void StartPlayer() {
    player_->SetActive(true);
    Step();
  }

  /// A bullet overlapping the player's body; the next fixed step delivers the contact.
  GameObject& Bullet(const std::string& name = "Bullet") {
    GameObject& b = Scene().CreateObject(name);
    b.SetTag("bullet");
    b.SetLayer(kIgnoreRaycastLayer);
    b.transform().SetPosition(player_->transform().position() + Vec3(0.3f, 1.1f, 0.f));
    b.AddComponent<Collider>(ColliderShape::Sphere(0.1f), true);
    return b;
  }

  /// Frames as the loop runs them, without navigation: fixed step and contacts, then the object phases.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Time::BeginFrame(0.02);
      Scene().RunFixedUpdate();
      Physics::Step();
      RunObjectPhases(Scene());
    }
  }

  /// Steps until the frame whose game time reaches `seconds`.
  void StepTo(double seconds) {
    while (Time::time() + 1e-6 < seconds - 0.02) Step();
  }

  GameObject* aim_ = nullptr;
  GameObject* player_ = nullptr;

 private:
  std::unique_ptr<PrefStore> previousPrefs_;
};

}  // namespace ss::test
