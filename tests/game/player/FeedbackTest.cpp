// Which play event starts which feedback, and how long each lasts, in the real play scene stepped at
// exact 0.02 s frames.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameController.h"
#include "game/guards/AiPlayerController.h"
#include "game/guards/SpottedMarker.h"
#include "game/level/LevelGenerator.h"
#include "game/player/FeedbackEffects.h"
#include "game/player/PlayFeedback.h"
#include "game/player/PlayerController.h"
#include "game/player/Shaker.h"
#include "game/player/TintFlash.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// Plays level 3 and feeds contacts straight into the player's trigger handler, then reads the
// state of five effects: three expected from a kill, two from a hit. Objects are looked up once in
// SetUp and belong to the scene.
class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.StartLevel(3);
    ASSERT_TRUE(h_.WaitForPlay());
    player_ = LevelGenerator::Instance->Player.get();
    c_ = player_->GetComponent<PlayerController>();
    guard_ = LevelGenerator::Instance->AiPlayers.front().get();
    feedback_ = h_.Find("PlayFeedback")->GetComponent<PlayFeedback>();
    camera_ = h_.Find("Camera2D");
    bar_ = h_.Find("Frame");
    // Rest positions are taken before any event, while nothing shakes, because later checks
    // compare against them exactly.
    cameraRest_ = camera_->transform().localPosition();
    barRest_ = bar_->transform().localPosition();
  }

  // Field order matters: both Now() and the table of cases fill this by position.
  struct Seen {
    bool flash, burst, cameraShake, vignette, barShake;
  };
  Seen Now() const {
    return {guard_->GetComponent<TintFlash>()->flashing(), feedback_->KillBurst->isPlaying(),
            camera_->GetComponent<Shaker>()->shaking(), feedback_->HitVignette->alpha() > 0.f,
            bar_->GetComponent<Shaker>()->shaking()};
  }

 public:  // the events, named in the table of cases
  // Passes on just the guard's colliders tagged "Aiplayer", as others on the same object are not
  // its body. This is public because a test class derived from Feedback may not form
  // &Feedback::Kill from a protected member.
  void Kill() {
    for (Collider* c : guard_->GetComponents<Collider>())
      if (c->CompareTag("Aiplayer")) c_->OnTriggerEnter(*c);
  }
  // Calls the handler directly, so the bullet need not overlap the player; it stands one unit up
  // and one along z.
  void Hit() {
    GameObject& bullet = player_->scene().CreateObject("TestBullet");
    bullet.SetTag("bullet");
    bullet.transform().SetPosition(player_->transform().position() + Vec3(0.f, 1.f, 1.f));
    c_->OnTriggerEnter(bullet.AddComponent<Collider>(ColliderShape::Sphere(0.1f), true));
  }

 protected:
  PlayHarness h_;
  GameObject* player_ = nullptr;
  GameObject* guard_ = nullptr;
  GameObject* camera_ = nullptr;
  GameObject* bar_ = nullptr;
  PlayerController* c_ = nullptr;
  PlayFeedback* feedback_ = nullptr;
  Vec3 cameraRest_{0.f}, barRest_{0.f};
};

TEST_F(Feedback, AKillFlashesTheGuardBurstsAboveItAndJoltsTheViewAndAHitReddensTheEdgeAndShakesTheBar) {
  struct Case {
    const char* event;
    void (Feedback::*start)();
    Seen expected;
  } cases[] = {
      {"hit", &Feedback::Hit, {false, false, false, true, true}},
      {"kill", &Feedback::Kill, {true, true, true, false, false}},  // last: the guard is gone a second later
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // 60 frames are 1.2 s, twice the 0.6 s of the vignette, the longest effect timed here.
    h_.Step(60);  // whatever came before has died away
    (this->*c.start)();
    h_.Step();
    const Seen s = Now();
    EXPECT_EQ(s.flash, c.expected.flash);
    EXPECT_EQ(s.burst, c.expected.burst);
    EXPECT_EQ(s.cameraShake, c.expected.cameraShake);
    EXPECT_EQ(s.vignette, c.expected.vignette);
    EXPECT_EQ(s.barShake, c.expected.barShake);
  }
  EXPECT_GT(feedback_->KillBurst->transform().position().y, 1.5f) << "the burst rises above the figures";
}

// Both events start in the same frame, so one timeline of 1, 15, 18 and 30 frames covers all the
// durations.
TEST_F(Feedback, EachEffectEndsOnTimeAndPutsThingsBackAtRest) {
  Kill();
  Hit();
  h_.Step();  // 0.02 s
  EXPECT_NE(camera_->transform().localPosition(), cameraRest_);
  EXPECT_NE(bar_->transform().localPosition(), barRest_);
  const float fresh = FeedbackEffects::kHitVignette.color.a;
  // The vignette fades linearly from its starting alpha: after one frame 0.02 / 0.6 of it is gone,
  // leaving about 96.7 %.
  EXPECT_NEAR(feedback_->HitVignette->alpha(), fresh * (1.f - 0.02f / 0.6f), 1e-4f);
  h_.Step(14);  // 0.3 s: half the vignette's time
  EXPECT_NEAR(feedback_->HitVignette->alpha(), fresh * 0.5f, 1e-4f);
  EXPECT_FALSE(guard_->GetComponent<TintFlash>()->flashing()) << "the flash lasts 0.15 s";
  EXPECT_EQ(camera_->transform().localPosition(), cameraRest_) << "the jolt lasts 0.25 s";
  h_.Step(3);  // 0.36 s
  // Exact equality is intended: the bar must return to its stored position, or small offsets would
  // add up over many shakes.
  EXPECT_EQ(bar_->transform().localPosition(), barRest_) << "the bar's shake lasts 0.35 s";
  h_.Step(12);  // 0.6 s
  EXPECT_EQ(feedback_->HitVignette->alpha(), 0.f);
}

TEST_F(Feedback, TheSignAndTheWarningConeShowExactlyWhileTheGuardHasThePlayerInSight) {
  auto& guard = *guard_->GetComponent<AiPlayerController>();
  GameObject& sign = *h_.Find(guard_->name() + "/Spotted");
  // The cone is found as the guard's last child, so a child added after it would break this
  // lookup.
  const MeshRenderer& cone = *guard_->child(guard_->childCount() - 1).GetComponent<MeshRenderer>();
  // Covers switching on, off and on again, so a sign that works only once would fail.
  for (bool firing : {true, false, true}) {
    guard._isFiring = firing;
    h_.Step();
    guard._isFiring = firing;  // the guard's own sight may have changed it during the frame
    EXPECT_EQ(sign.activeSelf(), firing);
    EXPECT_EQ(cone.material.color, firing ? SpottedMarker::kConeWarning : SpottedMarker::kConeCalm);
  }
  // _isFiring is still true going into this frame, so it is the death flag that has to hide the
  // sign.
  guard._isDie = true;
  h_.Step();
  EXPECT_FALSE(sign.activeSelf()) << "a dying guard sees nothing";
}

}  // namespace
}  // namespace ss::test
