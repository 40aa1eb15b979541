#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/shell/SoundKit.h"
#include "game/shell/SoundManager.h"
#include "tests/game/guards/GuardWorld.h"

namespace ss::test {
namespace {

// The guard stands at the origin facing +z; its muzzle points along +z.
class GuardGun : public GuardWorld {
 protected:
  void SetUp() override {
    GuardWorld::SetUp();
    controller->_gameStart = false;  // the guards stand still; the gun does not look at it
    sound = &AddSoundManager(scene().CreateObject("SoundManager"));
  }
  // Switches the gun on between frames, as the guard controller's fire control does.
  AiPlayerController& ArmedGuard() {
    AiPlayerController& g = Guard({0.f, 0.f, 0.f});
    Step();  // the guard starts
    Gun(g).SetEnabled(true);
    return g;
  }
  SoundManager* sound = nullptr;
};

TEST_F(GuardGun, FiresInEverySeventhFrameAtFiftyFramesASecond) {
  AiPlayerController& g = ArmedGuard();
  std::vector<int> shotFrames;
  size_t before = 0;
  for (int frame = 1; frame <= 29; ++frame) {
    Step();
    if (Bullets().size() > before) shotFrames.push_back(frame);
    EXPECT_LE(Bullets().size(), before + 1) << "one bullet per shot, frame " << frame;
    before = Bullets().size();
  }
  EXPECT_EQ(shotFrames, (std::vector<int>{7, 14, 21, 28}));
  EXPECT_TRUE(Gun(g).enabled());
}

TEST_F(GuardGun, EverySwitchOnRestartsTheInterval) {
  AiPlayerController& g = ArmedGuard();
  Step(10);  // one shot at frame 7, the next would come at 14
  ASSERT_EQ(Bullets().size(), 1u);
  Gun(g).SetEnabled(false);
  Gun(g).SetEnabled(true);
  Step(6);
  EXPECT_EQ(Bullets().size(), 1u);
  Step();
  EXPECT_EQ(Bullets().size(), 2u);
}

TEST_F(GuardGun, BulletLeavesTheMuzzleAndFliesPointSixUnitsAFrame) {
  AiPlayerController& g = ArmedGuard();
  Step(7);
  ASSERT_EQ(Bullets().size(), 1u);
  Transform& bullet = Bullets()[0]->transform();
  const Transform& muzzle =
      g.gameObject().child(0).transform().Find("FirePosition")->gameObject().transform();
  EXPECT_NEAR(Distance(bullet.position(), muzzle.position()), 0.f, 1e-4f)
      << "a new bullet first moves in the next frame";
  EXPECT_TRUE(Bullets()[0]->gameObject().CompareTag("bullet"));
  EXPECT_EQ(Bullets()[0]->gameObject().name(), "Bullet(Clone)");
  const Vec3 aim = muzzle.forward();
  Gun(g).SetEnabled(false);
  for (int i = 0; i < 5; ++i) {
    const Vec3 before = bullet.position();
    Step();
    const Vec3 moved = bullet.position() - before;
    EXPECT_NEAR(glm::length(moved), 0.6f, 1e-4f);
    EXPECT_NEAR(glm::dot(Normalized(moved), aim), 1.f, 1e-5f);
  }
}

TEST_F(GuardGun, BulletPassesThroughAGuardAndEndsOnAWall) {
  Wall({0.f, 1.f, 12.f}, {6.f, 2.f, 0.5f});
  AiPlayerController& shooter = ArmedGuard();
  AiPlayerController& other = Guard({0.2f, 0.f, 5.f}, 180.f);
  Step(7);
  ASSERT_EQ(Bullets().size(), 1u);
  Gun(shooter).SetEnabled(false);
  Ref<GameObject> bullet(Bullets()[0]->gameObject());
  // 9 frames carry it past the other guard's body at z = 5 (radius 0.4).
  Step(9);
  ASSERT_TRUE(bullet);
  EXPECT_GT(bullet->transform().position().z, 6.f);
  EXPECT_FALSE(other._isDie);
  // The wall's near face is at z = 11.75: the bullet ends in the frame whose step reaches it.
  float last = 0.f;
  for (int frame = 0; frame < 20 && bullet; ++frame) {
    last = bullet->transform().position().z;
    Step();
  }
  EXPECT_FALSE(bullet);
  EXPECT_LE(last, 11.75f);
  EXPECT_GT(last, 11.75f - 0.6f);
  EXPECT_TRUE(Bullets().empty());
}

// A slow frame carries a bullet up to 3 units, six times a wall's thickness.
TEST_F(GuardGun, ABulletEndsOnTheFirstWallOfItsWayAtAnyFrameRateAndBeyondTheArena) {
  Wall({0.f, 1.f, 8.f}, {6.f, 2.f, 0.5f});
  Wall({0.f, 1.f, 10.f}, {6.f, 2.f, 0.5f});
  AiPlayerController& shooter = ArmedGuard();
  for (const int fps : {50, 20, 13, 10}) {
    SCOPED_TRACE(fps);
    Time::SetTargetFrameRate(50);
    Gun(shooter).SetEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return !Bullets().empty(); }, 10));
    Gun(shooter).SetEnabled(false);
    Ref<GameObject> bullet(Bullets()[0]->gameObject());
    Time::SetTargetFrameRate(fps);
    float furthest = 0.f;
    for (int frame = 0; frame < 30 && bullet; ++frame) {
      furthest = std::max(furthest, bullet->transform().position().z);
      Step();
    }
    EXPECT_FALSE(bullet);
    EXPECT_LE(furthest, 7.75f) << "the bullet went into the first wall";
  }
  // Aimed away from every wall, a bullet ends once it is past the arena's top at z = 15.
  Time::SetTargetFrameRate(50);
  shooter.transform().SetRotation(Euler(0.f, 90.f, 0.f));
  Gun(shooter).SetEnabled(true);
  ASSERT_TRUE(StepUntil([&] { return !Bullets().empty(); }, 10));
  Gun(shooter).SetEnabled(false);
  Ref<GameObject> stray(Bullets()[0]->gameObject());
  float furthest = 0.f;
  for (int frame = 0; frame < 100 && stray; ++frame) {
    furthest = std::max(furthest, stray->transform().position().x);
    Step();
  }
  EXPECT_FALSE(stray);
  EXPECT_GT(furthest, 15.f);
  EXPECT_LT(furthest, 17.f);
}

TEST_F(GuardGun, AfterTheLevelEndsTheGunFiresNoMoreAndSwitchesOffInTheNextFrame) {
  AiPlayerController& a = ArmedGuard();
  AiPlayerController& b = Guard({5.f, 0.f, 0.f});
  Gun(b).SetEnabled(true);
  Step(6);  // both guns are due in the next frame
  ASSERT_TRUE(Bullets().empty());
  controller->_gameOver = true;
  Step();
  EXPECT_TRUE(Bullets().empty());
  EXPECT_FALSE(Gun(a).enabled());
  EXPECT_FALSE(Gun(b).enabled());
}

TEST_F(GuardGun, EveryShotStopsSlotTwoAlsoWithSoundOff) {
  AiPlayerController& g = ArmedGuard();
  Prefs::SetInt("Sound", 1);
  sound->Play_Sound(2, sound->Coins);
  ASSERT_TRUE(sound->Audio_Sources.at(2)->isPlaying());
  Prefs::SetInt("Sound", 0);
  Step(6);
  EXPECT_TRUE(sound->Audio_Sources[2]->isPlaying());
  Step();
  ASSERT_EQ(Bullets().size(), 1u);
  EXPECT_FALSE(sound->Audio_Sources[2]->isPlaying());

  Prefs::SetInt("Sound", 1);
  Step(7);
  ASSERT_EQ(Bullets().size(), 2u);
  EXPECT_TRUE(sound->Audio_Sources[2]->isPlaying());
  EXPECT_EQ(sound->Audio_Sources[2]->clip, sound->BulletFire);
  (void)g;
}

TEST_F(GuardGun, EveryShotPlaysTheMuzzleFlash) {
  AiPlayerController& g = ArmedGuard();
  ParticleSystem& flash = *g.gameObject().GetComponentInChildren<ParticleSystem>();
  Step(6);
  EXPECT_FALSE(flash.isPlaying());
  Step();
  EXPECT_TRUE(flash.isPlaying());
}

}  // namespace
}  // namespace ss::test
