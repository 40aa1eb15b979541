/*
 * Plays the daily bonus through real visits to the home scene, on a clock that the tests move
 * through now_. The saved LastTime decides whether a visit offers the bonus, so a test sets the
 * clock and that value before Visit, which loads the scene and steps one frame. Claims then go
 * through the button, and frames are stepped to follow the sounds, the coins and the fade. The
 * RewardKill tests swap the harness's store for a file and kill a forked child after each write of
 * a claim, then read back what a new start finds.
 */
#include "game/home/DailyReward.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"
#include "tests/engine/prefs/FaultVfs.h"
#include "tests/game/shell/ShellFixture.h"

namespace ss::test {
namespace {

// State carries over between visits through the saved values and now_, while scene objects do not:
// each Visit loads the scene again, so look objects up anew after it.
class Reward : public ShellTest {
 protected:
  // A home-scene visit; true when the reward panel is up after the first frame.
  bool Visit() {
    h_.Load("HomeScene");
    h_.Step(1);
    return PanelShown();
  }
  // Asks for activeInHierarchy, so a panel under an inactive parent counts as hidden, and so does
  // a missing one.
  bool PanelShown() const {
    const GameObject* panel = h_.Find("RewardPanel");
    return panel && panel->activeInHierarchy();
  }
  DailyReward& Daily() const { return *SceneManager::Active().FindObjectOfType<DailyReward>(); }
  void SaveLastTime(int64_t moment) { Prefs::SetString("LastTime", WallClock::FormatLocal(moment)); }
};

TEST_F(Reward, TheFirstRunShowsThePanelAtOnceAndStoresTheTimeBeforeAnyClaim) {
  EXPECT_TRUE(Visit());
  EXPECT_TRUE(Log::Contains("Get Reward....................."));
  EXPECT_EQ(Prefs::GetString("LastTime"), WallClock::FormatLocal(kStart));
  now_ += 3600;  // left without claiming; back an hour later
  EXPECT_FALSE(Visit());
  // The interval runs from the first showing, which stored kStart, not from the second visit. One
  // second past it is the first moment that counts.
  now_ = kStart + kDay + 1;
  EXPECT_TRUE(Visit()) << "an unclaimed bonus is offered again once the interval has passed";
}

TEST_F(Reward, ThePanelNeedsStrictlyMoreThanTheIntervalSinceTheLastClaim) {
  struct Case {
    int64_t elapsed;
    bool shown;
  };
  // The edge lies between kDay, still hidden, and kDay + 1, shown. Negative values stand for a
  // clock that now reads earlier than the saved time, which must not offer a bonus.
  for (const Case& c : {Case{kDay - 1, false}, Case{kDay, false}, Case{kDay + 1, true}, Case{10 * kDay, true},
                        Case{-3600, false}, Case{-kDay, false}}) {
    SaveLastTime(kStart);
    now_ = kStart + c.elapsed;
    EXPECT_EQ(Visit(), c.shown) << "elapsed " << c.elapsed;
    EXPECT_EQ(Prefs::GetString("LastTime"), WallClock::FormatLocal(kStart)) << "only a claim moves it";
  }
}

TEST_F(Reward, AClaimPaysOncePerVisitPlaysItsSoundsAndHidesThePanelAfterThreePointThreeSeconds) {
  Global_Variable::Total_Coins(40);
  ASSERT_TRUE(Visit());
  // Moves the clock between showing and claiming, so that the saved time below proves which of the
  // two moments was stored.
  now_ += 90;
  const Ref<GameObject> burst = h_.Find("RewardCoins");
  ASSERT_FALSE(burst->activeSelf());
  h_.Tap(h_.Find("Claim_Reward")->GetComponent<UiRect>()->ScreenRect().center());
  // The tap needs a press and a release frame before the click arrives, hence the few frames
  // allowed.
  ASSERT_TRUE(h_.StepUntil([&] { return Daily()._Claimed; }, 3));
  // Frame zero for all the timings below. It is read in the very frame where the claim is seen.
  const uint64_t claimed = Time::frameCount();
  SoundManager& sound = *SoundManager::Instance;
  EXPECT_EQ(sound.Audio_Sources[1]->clip, sound.Btn_Click);
  EXPECT_EQ(Global_Variable::Total_Coins(), 40 + Daily().RewardCoin);
  EXPECT_EQ(Daily().RewardCoin, 100);
  EXPECT_EQ(Prefs::GetString("LastTime"), WallClock::FormatLocal(kStart + 90));
  EXPECT_TRUE(burst->activeSelf());

  TapButton("Claim_Reward");  // the panel is still up: a second press changes nothing
  EXPECT_EQ(Global_Variable::Total_Coins(), 40 + 100);

  // At the home screen's 50 fps: coins on slot 2 at 0.3 s (frame 15); from 3.05 s (frame 153) the panel
  // fades out as the other panels do, and it is hidden by 3.3 s (frame 165).
  h_.Step(static_cast<int>(claimed + 14 - Time::frameCount()));
  EXPECT_NE(sound.Audio_Sources[2]->clip, sound.Coins);
  h_.Step(1);
  EXPECT_EQ(sound.Audio_Sources[2]->clip, sound.Coins);
  const CanvasGroup& group = *h_.Find("RewardPanel")->GetComponent<CanvasGroup>();
  // From frame 15 to frame 152, or 3.04 s, the last frame before the fade may begin.
  h_.Step(152 - 15);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(group.alpha(), 1.f);
  int fading = 0;
  // The limit of 170 frames ends the loop if the panel never hides, and the check after it then
  // fails.
  for (float last = 1.f; PanelShown() && Time::frameCount() - claimed < 170; h_.Step(1)) {
    EXPECT_LE(group.alpha(), last) << "frame " << Time::frameCount() - claimed;
    last = group.alpha();
    // Counts the frames with partial opacity. A fade of 0.2 s lasts ten frames at 50 fps, and
    // asking for 8 leaves room for its end frames at exactly 1 and 0.
    fading += last > 0.f && last < 1.f;
  }
  EXPECT_FALSE(PanelShown());
  EXPECT_LE(Time::frameCount() - claimed, 165u);
  EXPECT_GE(fading, 8) << "it fades over about 0.2 s instead of vanishing";
  EXPECT_EQ(Global_Variable::Total_Coins(), 140);
}

TEST_F(Reward, AClaimHoldsItsButtonDownShowsTheHintAndUnshadesTheCounter) {
  ASSERT_TRUE(Visit());
  GameObject& claim = *h_.Find("Claim_Reward");
  UiRect& label = *h_.Find("Claim_Reward/Label")->GetComponent<UiRect>();
  // Position and colour are taken before the claim, as the resting state that the pressed look is
  // compared with.
  const Vec2 up = label.anchoredPosition();
  const Vec4 face = claim.GetComponent<Image>()->color();
  const GameObject* barShadeObject = h_.Find("RewardPanel/Shade/BarShade");
  ASSERT_NE(barShadeObject, nullptr) << "the part of the shade over the top bar";
  const Image& barShade = *barShadeObject->GetComponent<Image>();
  const Rect counter = h_.Find("Canvas/TopBar/Coins")->GetComponent<UiRect>()->ScreenRect();
  const Rect bar = barShade.gameObject().GetComponent<UiRect>()->ScreenRect();
  // The counter's far corner is tested one pixel in, so a shade that ends exactly on the counter's
  // edge still covers it.
  EXPECT_TRUE(bar.Contains(counter.min) && bar.Contains(counter.max - Vec2(1.f))) << "shaded before";
  EXPECT_GT(barShade.color().w, 0.f);
  EXPECT_FALSE(h_.Find("Card/Hint")->activeInHierarchy()) << "no talk of tomorrow before the claim";

  TapButton("Claim_Reward");
  ASSERT_TRUE(Daily()._Claimed);
  EXPECT_EQ(label.anchoredPosition(), up - Vec2(0.f, Button::kPressDepth)) << "held down";
  EXPECT_LT(claim.GetComponent<Image>()->color().y, face.y) << "in its pressed shade";
  EXPECT_TRUE(h_.Find("Card/Hint")->activeInHierarchy());
  EXPECT_EQ(barShade.color().w, 0.f) << "the counter is seen taking the coins";

  // The position is checked on two frames in a row, to cover both the press and the release of
  // this tap.
  h_.Tap(claim.GetComponent<UiRect>()->ScreenRect().center());
  h_.Step(1);
  EXPECT_EQ(label.anchoredPosition(), up - Vec2(0.f, Button::kPressDepth))
      << "a second tap does not press it";
  h_.Step(1);
  EXPECT_EQ(label.anchoredPosition(), up - Vec2(0.f, Button::kPressDepth));
  // The shade over the bar is now at opacity 0 but must go on taking the taps; otherwise the
  // settings would open over the running claim.
  TapButton("Canvas/TopBar/Open_SettingPanel");
  EXPECT_FALSE(h_.Find("SettingPanel")->activeSelf()) << "the cleared shade still keeps taps off the bar";
}

TEST_F(Reward, TheCardHidesWhatIsUnderItWhollyOrNotAtAll) {
  ASSERT_TRUE(Visit());
  const Rect card = h_.Find("RewardPanel/Card")->GetComponent<UiRect>()->ScreenRect();
  struct Case {
    const char* path;
    bool hidden;
  };
  for (const Case& c :
       {Case{"Canvas/StartGame", true}, Case{"Canvas/Level_No_Txt", true}, Case{"Canvas/Tagline", false},
        Case{"Canvas/Open_SkinPanel", false}, Case{"Canvas/RateUs", false}}) {
    const Rect r = h_.Find(c.path)->GetComponent<UiRect>()->ScreenRect();
    // Both tests accept touching edges. An element that the card cuts through is neither inside
    // nor apart, so it fails whichever way its case is marked.
    const bool inside =
        r.min.x >= card.min.x && r.min.y >= card.min.y && r.max.x <= card.max.x && r.max.y <= card.max.y;
    const bool apart =
        r.max.x <= card.min.x || r.min.x >= card.max.x || r.max.y <= card.min.y || r.min.y >= card.max.y;
    EXPECT_TRUE(c.hidden ? inside : apart) << c.path;
  }
}

TEST_F(Reward, TheBackKeyFadesAnUnclaimedPanelOutButLeavesAClaimToFinish) {
  for (const bool claimed : {false, true}) {
    // Without a saved time the visit counts as a first run, so the bonus is offered again in the
    // second round, after the first one stored a time.
    Prefs::DeleteKey("LastTime");
    ASSERT_TRUE(Visit());
    if (claimed) {
      TapButton("Claim_Reward");
      ASSERT_TRUE(Daily()._Claimed);
    }
    h_.engine().PressBack();
    h_.Step(10);
    EXPECT_TRUE(PanelShown()) << "claimed " << claimed << ": still fading out, or flying coins";
    // The eleventh frame after the key ends the fade of an unclaimed panel. A claimed one is then
    // barely 0.2 s into its own sequence, which hides it after about 3.3 s.
    h_.Step(1);
    EXPECT_EQ(PanelShown(), claimed) << "an unclaimed bonus is closed by the same fade the panels use";
    if (!claimed) {
      EXPECT_FALSE(Daily()._Claimed) << "closing is no claim";
    }
  }
}

TEST_F(Reward, TheBonusCoinsFlyIntoTheHomeCounterBeforeThePanelCloses) {
  Global_Variable::Total_Coins(7);
  ASSERT_TRUE(Visit());
  const Text& counter = *h_.Find("Canvas/TopBar/Coins/CoinText")->GetComponent<Text>();
  EXPECT_EQ(counter.text(), "7");
  TapButton("Claim_Reward");
  EXPECT_EQ(counter.text(), "7") << "the number changes when the last coin lands, not at the claim";
  // The limit is generous because the next check holds the real deadline: the panel must still be
  // up when the number changes.
  ASSERT_TRUE(h_.StepUntil([&] { return counter.text() == "107"; }, 400));
  EXPECT_TRUE(PanelShown()) << "the last coin lands while the panel is still up";
  const GameObject& burst = *h_.Find("RewardCoins");
  for (size_t i = 0; i < burst.childCount(); ++i) EXPECT_FALSE(burst.child(i).activeSelf()) << "coin " << i;
}

// The real claim over a file store, killed right after each write of it reaches the file: the bonus is
// then either wholly saved (coins, time and reminder) or not claimed at all, and offered again.
class RewardKill : public Reward {
 protected:
  void SetUp() override {
    Reward::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("ss_claim_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Keeps the harness's own store aside so that TearDown can put it back. With null installed,
    // Prefs works in memory.
    harnessStore_ = Prefs::Install(nullptr);
  }
  void TearDown() override {
    // The order matters: putting the old store back drops any file store still installed, so the
    // file is closed before its directory is removed.
    Prefs::Install(std::move(harnessStore_));
    std::filesystem::remove_all(dir_);
    Reward::TearDown();
  }
  std::filesystem::path File() const { return dir_ / "prefs.db"; }
  // The home screen offering a bonus over an in-memory copy of the saved state, with the delivery
  // thread idle so that a fork copies no lock it holds; the file holds the same state.
  void Prepare() {
    // The write-ahead log and its index belong to the database. Left behind, they could bring
    // pages of the last round into the new file.
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(File().string() + side);
    Prefs::Install(nullptr);
    const auto file = PrefStore::Open(File());
    // Both stores get the same start: 40 coins and a claim two intervals old, which makes the next
    // visit offer the bonus.
    for (PrefStore* store : {&Prefs::Current(), file.get()}) {
      store->SetInt("Total_Coins", 40);
      store->SetString("LastTime", WallClock::FormatLocal(kStart - 2 * kDay));
    }
    Relaunch();
    EXPECT_TRUE(Visit());
    Scheduler().Flush();
  }
  // The claim, saving to the file through a connection of its own; the writes it made.
  int Claim(int killAfterWrites) {
    // Opened here rather than in Prepare, so that a forked child uses its own connection: a SQLite
    // connection must not be carried across a fork.
    Prefs::Install(PrefStore::Open(File()));
    // Read after the store is open, so the writes of opening it are not counted as the claim's.
    const int before = vfs_.writes;
    vfs_.killAfterWrites = killAfterWrites;
    Daily().Claim_Reward(nullptr);
    return vfs_.writes - before;
  }
  // What a start over the file finds.
  std::string Saved() {
    // Replaces the store with a new connection, so the answer comes from the file and not from
    // values kept in memory.
    Prefs::Install(PrefStore::Open(File()));
    Relaunch();
    const auto& pending = Scheduler().Pending();
    const bool reminder =
        std::any_of(pending.begin(), pending.end(), [](const auto& n) { return n.title == "Bonus"; });
    std::string state = std::to_string(Global_Variable::Total_Coins()) + " coins, last " +
                        Prefs::GetString("LastTime") + (reminder ? ", reminder" : ", no reminder");
    // Closes the file, since the next Prepare deletes it.
    Prefs::Install(nullptr);
    return state;
  }
  // Waits for the child; false when it lived on, which it is then killed for.
  static bool Killed(pid_t child) {
    int status = 0;
    // Polls every 10 ms, for about 20 s at most. A child that exits by itself yields false at
    // once, because it was not ended by SIGKILL.
    for (int waited = 0; waited < 2000; ++waited) {
      if (waitpid(child, &status, WNOHANG) == child)
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      usleep(10000);
    }
    kill(child, SIGKILL);
    // Collects the killed child so that it does not stay behind as a zombie.
    waitpid(child, &status, 0);
    return false;
  }

  std::filesystem::path dir_;
  std::unique_ptr<PrefStore> harnessStore_;
  FaultVfs vfs_;
};

TEST_F(RewardKill, AClaimKilledAfterAnyOfItsWritesIsSavedWholeOrNotAtAll) {
  const std::string unclaimed =
      "40 coins, last " + WallClock::FormatLocal(kStart - 2 * kDay) + ", no reminder";
  const std::string claimed = "140 coins, last " + WallClock::FormatLocal(kStart) + ", reminder";
  Prepare();
  // A full run in this process first: it gives the number of writes, and with it the kill points 1
  // to N for the loop below.
  const int writes = Claim(0);
  EXPECT_EQ(Saved(), claimed);
  // With a single write there would be no point between writes at which a claim could be half
  // saved.
  ASSERT_GT(writes, 1);
  for (int kill = 1; kill <= writes; ++kill) {
    SCOPED_TRACE("killed after write " + std::to_string(kill) + " of " + std::to_string(writes));
    Prepare();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Claim(kill);
      // Reached when no kill came, which Killed then reports as false. _exit skips the fixture's
      // TearDown, which in the child would delete the directory that the parent still uses.
      _exit(0);
    }
    ASSERT_TRUE(Killed(child));
    const std::string saved = Saved();
    EXPECT_TRUE(saved == unclaimed || saved == claimed) << saved;
    if (kill == writes) {
      EXPECT_EQ(saved, claimed) << "the last write commits";
    }
  }
}

TEST_F(Reward, AClaimSchedulesTheBonusReminderForWhenTheNextOneIsReady) {
  ASSERT_TRUE(Visit());
  // Sets the claim apart from the visit, so that the due time must come from the claim: kStart + 5
  // + kDay.
  now_ += 5;
  TapButton("Claim_Reward");
  const auto& pending = Scheduler().Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Bonus");
  EXPECT_EQ(pending[0].message, "Your Bonus is Ready, Tap here and Collet !!");
  EXPECT_EQ(pending[0].due, kStart + 5 + kDay);
  EXPECT_EQ(pending[0].tint, Vec4(0.f, 0.6f, 1.f, 1.f));
  EXPECT_EQ(pending[0].smallIcon, 0);
  now_ += kDay;
  EXPECT_FALSE(Visit()) << "exactly one interval after the claim is not yet more than it";
  now_ += 1;
  EXPECT_TRUE(Visit());
  EXPECT_FALSE(Daily()._Claimed) << "every visit may claim once";
}

TEST_F(Reward, ASavedTimeThatDoesNotParseCountsAsTheFirstRunWithALogLine) {
  // Besides plain nonsense, the list has a near miss with a T between date and time, and a
  // well-formed date that does not exist.
  for (const char* damaged : {"yesterday", "2026-12-24T10:00:00", "", "2026-02-30 10:00:00"}) {
    Log::Clear();
    Prefs::SetString("LastTime", damaged);
    EXPECT_TRUE(Visit()) << damaged;
    EXPECT_TRUE(Log::Contains("treating this as the first run")) << damaged;
    EXPECT_EQ(Prefs::GetString("LastTime"), WallClock::FormatLocal(now_)) << damaged;
  }
  Prefs::SetInt("LastTime", 12345);  // saved as a number by some other tool
  EXPECT_TRUE(Visit());
  EXPECT_EQ(Prefs::GetString("LastTime"), WallClock::FormatLocal(now_));
}

TEST_F(Reward, AFutureTimeIsWaitedForUpToOneIntervalAndBeyondThatRestartsFromNow) {
  struct Case {
    int64_t ahead;
    bool replaced;
  };
  for (const Case& c :
       {Case{kDay / 2, false}, Case{kDay, false}, Case{kDay + 1, true}, Case{3 * 365 * kDay, true}}) {
    Log::Clear();
    // The case before left the clock more than a day ahead, so it is set back before the new saved
    // time is written.
    now_ = kStart;
    SaveLastTime(kStart + c.ahead);  // a claim made while the clock ran ahead
    EXPECT_FALSE(Visit()) << "ahead " << c.ahead;
    // The time that the next interval counts from. Half a day ahead is kept, so the bonus returns
    // after kStart + 1.5 days; one second more than a day ahead is replaced by kStart, so it
    // returns after kStart + 1 day.
    const int64_t counted = c.replaced ? kStart : kStart + c.ahead;
    EXPECT_EQ(Prefs::GetString("LastTime"), WallClock::FormatLocal(counted)) << "ahead " << c.ahead;
    const std::vector<std::string> lines = Log::Lines();
    // The log must have exactly one such line when the time is replaced, and none when it is kept.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("more than one bonus interval") != l.npos; }),
        c.replaced ? 1 : 0)
        << "ahead " << c.ahead;
    now_ = counted + kDay;
    EXPECT_FALSE(Visit()) << "ahead " << c.ahead;
    now_ += 1;
    EXPECT_TRUE(Visit()) << "ahead " << c.ahead << ": one interval after the time kept";
  }
}

}  // namespace
}  // namespace ss::test
