/*
 * Runs coin bursts at 0.02 s a frame and checks when coins appear, leave and land, and what the
 * landings do to labels, counter and sound. CoinFlight tests share a small stage that SetUp builds
 * with the burst hidden. A test sets the delays, shows the burst, then steps frames until coins
 * switch themselves off, which is the sign of landing used throughout. The final test plays a real
 * level instead and watches the burst inside its completion panel.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/flow/GameController.h"
#include "game/home/HomeController.h"
#include "game/player/CoinBurst.h"
#include "game/player/Coin_Script.h"
#include "game/player/CounterPop.h"
#include "game/shell/SceneKit.h"
#include "game/shell/SoundKit.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// A home-like stage: a sound manager, a home controller with two balance labels, a counter at the top
// right and a three-coin burst in the middle, hidden until the test shows it.
void BuildCoinStage(Scene& scene) {
  AddSoundManager(scene.CreateObject("SoundManager"));
  GameObject& canvas = kit::MakeCanvas(scene, "Canvas", 0);
  CoinCounter counter = MakeCoinCounter(canvas, "Counter", {1, 1}, {-250, -100});
  GameObject& other = kit::UiObject(canvas, "Other", {0, 1}, {0, 1}, {200, -100}, {200, 100});
  HomeController& home = scene.CreateObject("Home").AddComponent<HomeController>();
  // Two labels are listed, one inside the flown-to counter and one elsewhere, so a landing that
  // updated its own counter alone would leave "Other" stale and be noticed.
  home.Coin_Text = {Ref<Text>(counter.label), Ref<Text>(kit::AddText(other, "", 50))};
  // The counter's icon is handed over as the coins' target, which is why landing positions are
  // later compared with "Counter/CoinIcon".
  GameObject& burst = MakeCoinBurst(canvas, "Burst", {0.5f, 0.5f}, {0, 0}, counter.icon, 3);
  burst.SetActive(false);
}

class CoinFlight : public ::testing::Test {
 protected:
  // Builds the stage and caches its coins while the burst is still hidden, so Pos() gives their
  // built places until a test activates it. The two frames let the labels be written before a test
  // touches the balance. The chime test also calls this by hand to get a fresh stage, so it must
  // stay repeatable.
  void SetUp() override {
    SceneManager::Register("CoinStage", BuildCoinStage);
    h_.Load("CoinStage");
    h_.Step(2);
    burst_ = h_.Find("Burst");
    ASSERT_NE(burst_, nullptr);
    for (size_t i = 0; i < 3; ++i) coins_[i] = burst_->child(i).GetComponent<Coin_Script>();
    // Ties index 2 to the coin named "last", on which the tests below rely whenever they wait for
    // coins_[2].
    ASSERT_EQ(burst_->child(2).name(), "last");
    centre_ = Coin_Script::UiPosition(*burst_);
  }
  // Sets the delays in seconds, before the burst is shown. They count from the moment a coin turns
  // opaque, not from activation: 0.3 means a start about 0.8 s after showing.
  void SetWaits(float a, float b, float last) {
    coins_[0]->wait = a;
    coins_[1]->wait = b;
    coins_[2]->wait = last;
  }
  float Alpha(int i) const { return coins_[i]->gameObject().GetComponent<Image>()->color().a; }
  Vec2 Pos(int i) const { return Coin_Script::UiPosition(coins_[i]->gameObject()); }
  // Compares with a small tolerance, so rounding in the position arithmetic does not count as
  // movement.
  bool AtCentre(int i) const { return glm::distance(Pos(i), centre_) < 1e-3f; }
  // Accepts a path such as "Counter/CoinText" as well as a plain name. The object and its Text
  // must exist, since neither lookup is checked.
  std::string Label(const std::string& name) const { return h_.Find(name)->GetComponent<Text>()->text(); }
  AudioSource& Slot(int i) const { return *SoundManager::Instance->Audio_Sources[i]; }

  PlayHarness h_;
  GameObject* burst_ = nullptr;
  Coin_Script* coins_[3] = {};
  Vec2 centre_{0.f};
};

TEST_F(CoinFlight, CoinsWaitHiddenHalfASecondThenLeaveAfterTheirOwnDelay) {
  SetWaits(0.f, 0.3f, 0.3f);
  std::map<size_t, Vec2> places;
  // Places are read before activation, because showing the burst moves each coin to the centre.
  for (size_t i = 0; i < 3; ++i) places[i] = Pos(i);
  burst_->SetActive(true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(AtCentre(i)) << "every coin starts at the burst's centre";
  // Each optional keeps the first frame at which its event was seen; later frames do not overwrite
  // it.
  std::optional<int> opaque, firstMove[2];
  for (int frame = 1; frame <= 60; ++frame) {
    h_.Step();
    if (!opaque && Alpha(0) == 1.f) opaque = frame;
    for (int c = 0; c < 2; ++c)
      if (!firstMove[c] && !AtCentre(c)) firstMove[c] = frame;
    // Coin 1 is checked up to frame 24, the last hidden one, as 0.5 s / 0.02 s = 25.
    if (frame < 25) {
      ASSERT_EQ(Alpha(1), 0.f) << "hidden at frame " << frame;
    }
  }
  EXPECT_EQ(opaque, 25) << "0.5 s at 50 fps";
  EXPECT_EQ(firstMove[0], 26) << "a coin without delay moves in the frame after it turns opaque";
  // The delay counts frame steps: fifteen steps of 0.02 s fall a hair short of 0.3 s in float, so
  // the coin waits sixteen, then one more frame.
  EXPECT_EQ(firstMove[1], 26 + 16);
  EXPECT_EQ(coins_[0]->startPo, places[0]) << "each coin's place is where it was built";
}

TEST_F(CoinFlight, OnlyTheLastCoinsLandingRefreshesEveryLabelAndPopsTheCounter) {
  SetWaits(0.f, 0.06f, 0.3f);
  Global_Variable::Total_Coins(70);
  EXPECT_EQ(Label("Counter/CoinText"), "0") << "the balance was raised after the labels were written";
  burst_->SetActive(true);
  // A coin counts as landed in the first frame that finds it inactive. The loop ends with coin 2,
  // or after 400 frames (8 s), and the assertion after it then reports a coin that never arrived.
  std::optional<int> landed[3];
  GameObject& counter = *h_.Find("Counter");
  for (int frame = 1; frame <= 400 && !landed[2]; ++frame) {
    h_.Step();
    for (int c = 0; c < 3; ++c)
      if (!landed[c] && !coins_[c]->gameObject().activeSelf()) landed[c] = frame;
    // Skipped in the frame where the last coin lands, as the label may change there. In earlier
    // frames, including those where coins 0 and 1 land, text and scale must be untouched.
    if (!landed[2]) {
      ASSERT_EQ(Label("Counter/CoinText"), "0") << "frame " << frame;
      ASSERT_FLOAT_EQ(counter.transform().localScale().x, 1.f) << "no pop before the last coin";
    }
  }
  ASSERT_TRUE(landed[0] && landed[1] && landed[2]);
  EXPECT_LT(*landed[0], *landed[2]);
  EXPECT_LT(*landed[1], *landed[2]);
  EXPECT_EQ(Label("Counter/CoinText"), "70");
  EXPECT_EQ(Label("Other"), "70") << "every home counter text";
  h_.Step(3);
  EXPECT_GT(counter.transform().localScale().x, 1.05f) << "the counter pops as the last coin lands";
  // The cast drops any fraction of a frame, so one more is added to be past the end of the pop.
  h_.Step(static_cast<int>(CounterPop::kDuration * 50) + 1);
  EXPECT_FLOAT_EQ(counter.transform().localScale().x, 1.f) << "and settles back";
}

TEST_F(CoinFlight, CoinsLandWhereTheCounterIconIsAndReturnHiddenToTheirPlacesForTheNextBurst) {
  SetWaits(0.f, 0.f, 0.f);
  Vec2 places[3];
  for (int i = 0; i < 3; ++i) places[i] = Pos(i);
  const Vec2 icon = Coin_Script::UiPosition(*h_.Find("Counter/CoinIcon"));
  // The second round shows that a finished burst can be reused: its coins have switched themselves
  // off, and only hiding and showing the parent starts them again.
  for (int burst = 0; burst < 2; ++burst) {
    burst_->SetActive(false);
    burst_->SetActive(true);
    Vec2 before[3];
    ASSERT_TRUE(h_.StepUntil(
        [&] {
          // Keeps the last position seen while a coin was still flying. Once it has landed it is
          // already back at its place, so the landing point can't be read afterwards.
          for (int i = 0; i < 3; ++i)
            if (coins_[i]->gameObject().activeSelf()) before[i] = Pos(i);
          return !coins_[0]->gameObject().activeSelf() && !coins_[1]->gameObject().activeSelf() &&
                 !coins_[2]->gameObject().activeSelf();
        },
        400));
    for (int i = 0; i < 3; ++i) {
      // The last recorded position is from the frame before landing, so it may lie somewhat
      // outside the landing distance; twice that distance is allowed.
      EXPECT_LT(glm::distance(before[i], icon), 2.f * Coin_Script::kLandingDistance) << "burst " << burst;
      EXPECT_EQ(Pos(i), places[i]) << "back at its place, burst " << burst;
    }
  }
}

TEST_F(CoinFlight, TheChimeSoundsOnlyWhenSlotThreeIsSilentAndNeverWithSoundOff) {
  struct Case {
    const char* what;
    int sound;
    bool slotBusy;
    bool chime;
  };
  for (const Case c : {Case{"silent slot", 1, false, true}, Case{"busy slot", 1, true, false},
                       Case{"sound off", 0, false, false}}) {
    // Reloads the stage for each case, so a clip left in slot 3 or a landed coin can't affect the
    // next one. Instance and coins_ are read again after this.
    SetUp();
    SetWaits(0.f, 0.06f, 0.12f);
    Prefs::SetInt("Sound", c.sound);
    Global_Variable::Total_Coins(5);
    SoundManager& sound = *SoundManager::Instance;
    if (c.slotBusy) {
      Slot(3).clip = sound.Die;
      // Looping keeps the slot busy through all three landings, however short the clip is.
      Slot(3).loop = true;
      Slot(3).Play();
    }
    burst_->SetActive(true);
    std::optional<int> chimeEnd;
    // Zero means that no landing has been seen yet.
    int firstLanding = 0;
    ASSERT_TRUE(h_.StepUntil(
        [&] {
          if (!firstLanding && !coins_[0]->gameObject().activeSelf()) firstLanding = Time::frameCount();
          return !coins_[2]->gameObject().activeSelf();
        },
        400))
        << c.what;
    // The clip left in the slot tells whether the chime was started, even if it has already
    // finished playing.
    EXPECT_EQ(Slot(3).clip == sound.Coin, c.chime) << c.what;
    EXPECT_EQ(Label("Counter/CoinText"), "5") << c.what << ": the counter updates either way";
    if (!c.chime) continue;
    // The later coins land while the first chime sounds: it is not restarted, so it ends on time.
    ASSERT_TRUE(h_.StepUntil([&] { return !Slot(3).isPlaying(); }, 100));
    const double length = sound.Coin->LengthSeconds();
    // Converts seconds to frames at 50 a second. A chime restarted by a later coin would end later
    // than this, beyond the one frame of tolerance.
    EXPECT_NEAR(Time::frameCount() - firstLanding, length * 50, 1.0) << c.what;
  }
}

TEST(CoinFlightInPlay, TheCompletionPanelsCoinsTurnTheCounterToTheNewBalanceAsTheLastLands) {
  PlayHarness h;
  Global_Variable::Total_Coins(40);
  h.StartLevel(3);
  ASSERT_TRUE(h.WaitForPlay());
  GameController& gc = *GameController::Instance;
  Text& counter = *gc.coin_text;
  EXPECT_EQ(counter.text(), "40");
  gc._gameOver = true;
  gc.Level_Completed();
  EXPECT_EQ(Global_Variable::Total_Coins(), 60) << "the payer raises the total at once";
  GameObject& last = *h.Find("GameCompletePanel/CoinBurst/last");
  // The last coin is inactive after landing, so inactivity means a landing only once it has been
  // seen active on the open panel; flew remembers that.
  bool flew = false, changedEarly = false;
  ASSERT_TRUE(h.StepUntil(
      [&] {
        flew = flew || (gc.GameCompletePanel->activeSelf() && last.activeSelf());
        const bool landed = flew && !last.activeSelf();
        // Uses the landed value of the same frame, so a change in the landing frame itself is not
        // counted as early.
        changedEarly = changedEarly || (!landed && counter.text() != "40");
        return landed;
      },
      10 * 50));
  EXPECT_FALSE(changedEarly) << "the counter changed before the last coin landed";
  EXPECT_EQ(counter.text(), "60");
}

}  // namespace
}  // namespace ss::test
