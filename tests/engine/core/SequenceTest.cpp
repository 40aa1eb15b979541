/*
 * Steps a fixture scene frame by frame to check how coroutine sequences and delayed calls on a
 * component start, wait, resume and end. Components hold the coroutines and record their progress
 * in members, which the tests read between steps. Frame counts rely on Step's default frame of
 * 0.02 s, so a wait of 0.5 s takes 25 frames. The last test is separate and covers seeded random
 * draws.
 */
#include "CoreFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <stdexcept>

namespace ss::test {
namespace {

class Sequences : public CoreFixture {};

class Timed : public Component {
 public:
  std::vector<std::string> log;
  // Negative means not resumed yet, which the half-second test loops on; game time here starts at
  // 0, so no real resume time can be mistaken for it.
  double resumedAt = -1;
  uint64_t resumedFrame = 0;

  Sequence WaitHalfSecond() {
    log.push_back("begin");
    co_await WaitForSeconds{0.5};
    resumedAt = Time::time();
    resumedFrame = Time::frameCount();
    log.push_back("end");
  }
  Sequence EveryFrame() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame{};
    }
  }
  Sequence Throws() {
    co_await NextFrame{};
    throw std::runtime_error("no door here");
  }
  // The call to StopAllSequences returns into this body, so the rest of the step still runs; only
  // the resume after the co_await is lost.
  Sequence StopsAll() {
    log.push_back("step1");
    StopAllSequences();
    log.push_back("step1-after-stop");
    co_await NextFrame{};
    log.push_back("never");
  }
};

TEST_F(Sequences, RunAtOnceUpToTheFirstWait) {
  Timed& t = scene().CreateObject("T").AddComponent<Timed>();
  t.StartSequence("WaitHalfSecond", t.WaitHalfSecond());
  EXPECT_EQ(t.log, (std::vector<std::string>{"begin"}));
}

TEST_F(Sequences, HalfSecondWaitResumesInTheFirstFrameAtOrPastItsEnd) {
  Timed& t = scene().CreateObject("T").AddComponent<Timed>();
  // Start at t = 0.1 (frame 5 at 50 fps) and at an odd frame rate where 0.5 s is not a whole frame count.
  struct Case {
    float dt;
    int framesBefore;
    double expectAt;
  };
  for (const Case& c : {Case{0.02f, 5, 0.6}, Case{1.f / 30.f, 3, 0.6}}) {
    // expectAt is an absolute time, so each case must start from a clock at 0: 5 frames of 0.02 s
    // give 0.1, and the wait then ends at 0.6.
    Time::Reset();
    // Without this the second case would see the first one's resume time and skip its loop.
    t.resumedAt = -1;
    Step(c.framesBefore, c.dt);
    const double start = Time::time();
    t.StartSequence("WaitHalfSecond", t.WaitHalfSecond());
    while (t.resumedAt < 0) Step(1, c.dt);
    // The small margins here absorb rounding from adding up float frame times.
    EXPECT_GE(t.resumedAt + 1e-6, start + 0.5);
    EXPECT_LT(t.resumedAt, start + 0.5 + c.dt - 1e-6) << "not one frame late";
    EXPECT_NEAR(t.resumedAt, c.expectAt, 1e-5);
  }
}

TEST_F(Sequences, NextFrameWaitResumesOncePerFrame) {
  Timed& t = scene().CreateObject("T").AddComponent<Timed>();
  t.StartSequence("EveryFrame", t.EveryFrame());
  Step(3);
  // One tick comes from StartSequence itself and three from the steps.
  EXPECT_EQ(t.log.size(), 4u);
}

// Something that finishes by itself, as an HTTP request or a background job does.
struct Chore {
  bool done = false;
  bool IsDone() const { return done; }
};

class Awaiting : public Component {
 public:
  std::vector<uint64_t> resumedFrames;
  // The coroutine keeps references, so both chores must outlive it; the test holds them as locals.
  Sequence AwaitBoth(const Chore& first, const Chore& second) {
    co_await UntilDone(first);
    resumedFrames.push_back(Time::frameCount());
    co_await UntilDone(second);
    resumedFrames.push_back(Time::frameCount());
  }
};

TEST_F(Sequences, UntilDoneResumesInTheFirstFrameItsSubjectIsDoneAndGoesOnAtOnceWhenItAlreadyIs) {
  Awaiting& a = scene().CreateObject("A").AddComponent<Awaiting>();
  Chore first, second;
  second.done = true;
  a.StartSequence("AwaitBoth", a.AwaitBoth(first, second));
  Step(3);
  EXPECT_TRUE(a.resumedFrames.empty());
  first.done = true;
  // Read before the step, so frame + 1 is the first frame that can see the finished chore.
  const uint64_t frame = Time::frameCount();
  Step();
  EXPECT_EQ(a.resumedFrames, (std::vector<uint64_t>{frame + 1, frame + 1}))
      << "the second wait was over already and did not cost a frame";
}

TEST_F(Sequences, StopByNameStopsEveryInstanceOfThatName) {
  Timed& t = scene().CreateObject("T").AddComponent<Timed>();
  t.StartSequence("EveryFrame", t.EveryFrame());
  t.StartSequence("EveryFrame", t.EveryFrame());
  t.StartSequence("WaitHalfSecond", t.WaitHalfSecond());
  EXPECT_EQ(t.RunningSequences("EveryFrame"), 2);
  t.StopSequence("EveryFrame");
  EXPECT_EQ(t.RunningSequences("EveryFrame"), 0);
  Step(30);
  // Both ticks were logged by the two starts, before the stop; the 30 frames after it add none.
  EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "tick"), 2);
  EXPECT_EQ(t.log.back(), "end") << "the other sequence goes on";
}

TEST_F(Sequences, StopAllEndsTheCallingSequenceAfterItsCurrentStep) {
  Timed& t = scene().CreateObject("T").AddComponent<Timed>();
  t.StartSequence("EveryFrame", t.EveryFrame());
  t.StartSequence("StopsAll", t.StopsAll());
  Step(3);
  // "tick" appears once because EveryFrame ran only its first step before being stopped, and
  // "never" is missing because StopsAll did not resume.
  EXPECT_EQ(t.log, (std::vector<std::string>{"tick", "step1", "step1-after-stop"}));
}

TEST_F(Sequences, DeactivationEndsSequencesButDisablingDoesNot) {
  GameObject& o = scene().CreateObject("T");
  Timed& t = o.AddComponent<Timed>();
  t.StartSequence("EveryFrame", t.EveryFrame());
  t.SetEnabled(false);
  Step(2);
  EXPECT_EQ(t.log.size(), 3u) << "a disabled component's sequence runs on";
  o.SetActive(false);
  // Reactivating does not bring the ended sequence back, so the log stays at one tick from the
  // start plus two from the steps.
  o.SetActive(true);
  Step(2);
  EXPECT_EQ(t.log.size(), 3u);
  EXPECT_EQ(t.RunningSequences("EveryFrame"), 0);
}

TEST_F(Sequences, AThrowingSequenceEndsWithAnErrorNamingItAndItsObject) {
  Log::SetEcho(false);
  // Drops earlier entries so that only this test's error can satisfy the Contains check.
  Log::Clear();
  Timed& t = scene().CreateObject("Door").AddComponent<Timed>();
  t.StartSequence("OpenLater", t.Throws());
  Step(2);
  EXPECT_EQ(t.RunningSequences("OpenLater"), 0);
  EXPECT_TRUE(Log::Contains("error: sequence \"OpenLater\" of 'Door' threw and was ended: no door here"));
  Log::SetEcho(true);
}

TEST_F(Sequences, StartingOnAnInactiveObjectIsRefused) {
  GameObject& o = scene().CreateObject("T");
  Timed& t = o.AddComponent<Timed>();
  o.SetActive(false);
  EXPECT_FALSE(t.StartSequence("EveryFrame", t.EveryFrame()).IsRunning());
  // Calling t.EveryFrame() only creates the coroutine; its body has not run, so a refused start
  // leaves no tick.
  EXPECT_TRUE(t.log.empty());
}

TEST_F(Sequences, DelayedCallFiresAfterItsDelayEvenOnAnInactiveObject) {
  GameObject& o = scene().CreateObject("T");
  Timed& t = o.AddComponent<Timed>();
  Step(1);
  double firedAt = -1;
  t.Invoke("Later", 1.0, [&] { firedAt = Time::time(); });
  o.SetActive(false);
  EXPECT_TRUE(t.IsInvoking("Later"));
  // Brings the time to 50 frames, or 1.0 s, one frame short of the due time 0.02 + 1.0 = 1.02.
  Step(49);
  EXPECT_LT(firedAt, 0);
  Step(1);
  EXPECT_NEAR(firedAt, 1.02, 1e-6);
  EXPECT_FALSE(t.IsInvoking("Later"));
}

TEST_F(Sequences, DelayedCallEndsWithItsObjectAndCanBeCancelled) {
  GameObject& o = scene().CreateObject("T");
  Timed& t = o.AddComponent<Timed>();
  int fired = 0;
  t.Invoke("A", 0.1, [&] { ++fired; });
  t.Invoke("B", 0.1, [&] { ++fired; });
  t.CancelInvoke("A");
  scene().Destroy(o);
  // 0.4 s is well past both delays, so neither the cancelled call nor the destroyed object's call
  // is merely late.
  Step(20);
  EXPECT_EQ(fired, 0);
}

TEST_F(Sequences, DueItemsRunInTheOrderTheirWaitsBegan) {
  Timed& t = scene().CreateObject("T").AddComponent<Timed>();
  std::vector<std::string> order;
  t.Invoke("call", 0.5, [&] { order.push_back("call"); });
  // The captures live in the lambda object, not in the coroutine, so the lambda needs a name and
  // must outlive the sequence.
  auto seq = [&]() -> Sequence {
    co_await WaitForSeconds{0.5};
    order.push_back("sequence");
  };
  t.StartSequence("seq", seq());
  Step(30);
  EXPECT_EQ(order, (std::vector<std::string>{"call", "sequence"}));
}

TEST_F(Sequences, AKeptObjectsSequenceResumesInANewSceneWithNoneOfItsOwn) {
  SceneManager::Register("Empty", [](Scene&) {});
  GameObject& kept = scene().CreateObject("Kept");
  Timed& t = kept.AddComponent<Timed>();
  SceneManager::DontDestroyOnLoad(kept);
  std::vector<std::string> order;
  // The old scene's counter runs well ahead of the new one's before the load.
  Timed& busy = scene().CreateObject("Busy").AddComponent<Timed>();
  busy.StartSequence("EveryFrame", busy.EveryFrame());
  Step(10);
  t.Invoke("call", 0.5, [&] { order.push_back("call"); });
  auto seq = [&]() -> Sequence {
    co_await WaitForSeconds{0.5};
    order.push_back("sequence");
    // This wait begins in the new scene while the one above began in the old, so both cases are
    // covered.
    co_await NextFrame{};
    order.push_back("next frame");
  };
  t.StartSequence("seq", seq());
  SceneManager::LoadScene("Empty");
  Step(1);
  ASSERT_EQ(scene().name(), "Empty");
  // Comparing addresses shows that the object itself was carried over, not recreated, so t stays
  // valid.
  ASSERT_EQ(scene().Find("Kept"), &kept);
  Step(30);
  EXPECT_EQ(order, (std::vector<std::string>{"call", "sequence", "next frame"}));
}

TEST(RandomDraws, WholeNumbersExcludeTheUpperBoundAndDecimalsStayInside) {
  Random::Seed(7);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    // 5 is the largest value allowed; seeing it shows that the bound excludes 6 and nothing more.
    sawTop = sawTop || v == 5;
    const float f = Random::Range(-80.f, -41.f);
    ASSERT_GE(f, -80.f);
    ASSERT_LE(f, -41.f);
  }
  EXPECT_TRUE(sawTop);
  EXPECT_EQ(Random::Range(3, 3), 3);
  Random::Seed(7);
  const int a = Random::Range(0, 1000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000), a) << "the same seed repeats the sequence";
}

}  // namespace
}  // namespace ss::test
