/*
 * Checks how a tutorial guard arrives and dies, in a bare scene built by hand without the engine.
 * SetUp supplies just the game controller, generator and guard parts, and Step then runs the
 * object phases in fixed frames of 0.02 s, so that 50 frames make one second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/GameController.h"
#include "game/level/LevelGenerator.h"
#include "game/tutorial/AiPlayer_Tutorial.h"
#include "tests/engine/core/ObjectPhases.h"

namespace ss::test {
namespace {

// One tutorial guard standing on its end point, with the game open for play.
class TutorialGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    previousPrefs_ = Prefs::Install(PrefStore::OpenInMemory());
    Prefs::SetInt("CurrentLevel", 1);
    SceneManager::Clear();
    SceneManager::Register("Tutorial", [](Scene&) {});
    SceneManager::LoadNow("Tutorial");
    GameController& game = Active().CreateObject("GameController").AddComponent<GameController>();
    // Switched off, as is the generator below, so that neither runs its own frames; they serve
    // only as holders of the state set here.
    game.SetEnabled(false);
    game._gameStart = true;
    LevelGenerator& generator = Active().CreateObject("LevelGenerator").AddComponent<LevelGenerator>();
    generator.SetEnabled(false);
    LevelGenerator::Instance = Ref<LevelGenerator>(generator);

    guard_ = &Active().CreateObject("AiPlayer1");
    guard_->transform().SetPosition({3.f, 0.f, 19.f});
    // A speed other than zero, so that finding 0 after the first frame proves the guard's own
    // start cleared it.
    guard_->AddComponent<NavMeshAgent>().SetSpeed(1.5f);
    animator_ = &Active().CreateObject("Body", guard_).AddComponent<Animator>();
    // Must be created after the body: a dying guard hides its last child, and the test expects
    // that to be the cone.
    cone_ = &Active().CreateObject("ViewCone", guard_);
    tutorial_ = &guard_->AddComponent<AiPlayer_Tutorial>();
    // Only 0.05 units from where the guard stands, so it counts as arrived in its first frame.
    tutorial_->targetPo = {3.f, 0.f, 19.05f};
    generator.AiPlayers.emplace_back(*guard_);
  }
  void TearDown() override {
    // The scene goes first, so that its objects do not outlive the test's store.
    SceneManager::Clear();
    Prefs::Install(std::move(previousPrefs_));
  }
  Scene& Active() { return SceneManager::Active(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Time::BeginFrame(0.02);
      RunObjectPhases(Active());
    }
  }
  // True when the named flag is set and the other four are clear, so a leftover idle flag beside
  // "die" fails.
  bool Only(const char* shown) const {
    for (const char* name : {"idle", "walk", "run", "shoot", "die"})
      if (animator_->GetBool(name) != (std::string(name) == shown)) return false;
    return true;
  }

  GameObject* guard_ = nullptr;
  GameObject* cone_ = nullptr;
  Animator* animator_ = nullptr;
  AiPlayer_Tutorial* tutorial_ = nullptr;

 private:
  std::unique_ptr<PrefStore> previousPrefs_;
};

TEST_F(TutorialGuard, StartsStillAndStopsIdleAtItsEndPoint) {
  Step();
  EXPECT_EQ(guard_->GetComponent<NavMeshAgent>()->speed(), 0.f);
  EXPECT_TRUE(tutorial_->_walk);
  EXPECT_TRUE(guard_->GetComponent<NavMeshAgent>()->isStopped());
  EXPECT_TRUE(Only("idle"));
}

TEST_F(TutorialGuard, AGuardKilledAtItsEndPointKeepsItsDeathAnimationUntilItIsRemovedASecondLater) {
  Step(3);
  ASSERT_TRUE(Only("idle"));
  // This reference turns false once the object is destroyed, whereas guard_ and animator_ would
  // dangle and must not be used after that.
  const Ref<GameObject> body(*guard_);
  tutorial_->Destroy_AiPlayer();
  EXPECT_TRUE(tutorial_->dying());
  EXPECT_FALSE(cone_->activeSelf()) << "the last child is hidden";
  // Frames 1 to 49 reach 0.98 s, just short of the second after which the body is removed.
  for (int frame = 1; frame < 50; ++frame) {
    Step();
    ASSERT_TRUE(Only("die")) << "frame " << frame;
    ASSERT_EQ(LevelGenerator::Instance->AiPlayers.size(), 1u) << "still listed at frame " << frame;
  }
  // Frame 51, 1.02 s, leaves one frame of slack past the full second.
  Step(2);
  EXPECT_TRUE(LevelGenerator::Instance->AiPlayers.empty());
  EXPECT_FALSE(body);
}

}  // namespace
}  // namespace ss::test
