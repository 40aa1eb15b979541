#include "engine/platform/StandInAds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/BannerSlot.h"

namespace ss {
namespace {

// The accepted form is 16 digits, a slash and 10 digits. The late-slash case keeps the full 27
// characters (17 + 1 + 9), so checking the length and the presence of a slash would let it
// through.
TEST(StandInAds, OnlyTheSdkUnitIdFormIsAccepted) {
  const std::pair<const char*, bool> cases[] = {
      {"1234567890123456/1234567890", true},
      {"0000000000000000/0000000000", true},
      {"123456789012345/1234567890", false},   // 15-digit publisher
      {"1234567890123456/123456789", false},   // 9-digit unit
      {"12345678901234567/123456789", false},  // slash one place late
      {"1234567890123456-1234567890", false},
      {"1234567890123456/12345678901", false},
      {"abcdef7890123456/1234567890", false},
      {"1234567890123456/1234567890 ", false},
      {"", false},
      {"banner-ad-unit-placeholder", false},
  };
  for (const auto& [id, valid] : cases) EXPECT_EQ(StandInAds::IsValidAdUnitId(id), valid) << "'" << id << "'";
}

// Carries one event from the raising thread to the test. A promise can be fulfilled once, so a
// second event on the same Seen would throw std::future_error inside its handler.
struct Seen {
  std::promise<std::string> event;
  std::thread::id thread;
};

// Subscribes the five events so that the first one raised fulfils `seen` with its name.
void Subscribe(BannerView& view, Seen& seen) {
  // The thread id is stored before set_value, which publishes it: once the test has the future's
  // result, it can read seen.thread without a lock.
  auto record = [&seen](const std::string& name) {
    seen.thread = std::this_thread::get_id();
    seen.event.set_value(name);
  };
  // Show runs before the event is recorded, so the state is already Shown when the waiting test
  // wakes.
  view.OnAdLoaded = [record](BannerView& sender) {
    sender.Show();
    record("loaded");
  };
  view.OnAdFailedToLoad = [record](BannerView&, const std::string& message) { record("failed: " + message); };
  view.OnAdOpening = [record](BannerView&) { record("opening"); };
  view.OnAdClosed = [record](BannerView&) { record("closed"); };
  view.OnAdLeavingApplication = [record](BannerView&) { record("left"); };
}

// Starts and ends with an empty BannerSlot, as a banner left by one test would still be up in the
// next. The 540 x 960 screen fixes the full-width banner at 540 x 75.
class StandInAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BannerSlot::Clear(nullptr);
    Input::SetScreenSize({540.f, 960.f});
  }
  void TearDown() override { BannerSlot::Clear(nullptr); }
  StandInAds sdk_{0.02};
};

TEST_F(StandInAdsTest, AWellFormedUnitLoadsOnAWorkerThreadAndShowsFullWidthAtTheBottom) {
  const AdSize size = sdk_.AnchoredAdaptiveBannerSize(AdsSdk::kFullWidth);
  EXPECT_EQ(size.width, 540);
  EXPECT_EQ(size.height, 75);
  auto view = sdk_.CreateBannerView("1234567890123456/1234567890", size, AdPosition::Bottom);
  Seen seen;
  std::future<std::string> event = seen.event.get_future();
  Subscribe(*view, seen);
  EXPECT_EQ(view->State(), BannerState::None);
  view->LoadAd({});
  EXPECT_EQ(view->State(), BannerState::Loading);
  EXPECT_FALSE(BannerSlot::Visible());
  // The 5 s is a ceiling that turns a lost event into a failure; without the assertion,
  // event.get() would block for good.
  ASSERT_EQ(event.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(event.get(), "loaded");
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  EXPECT_EQ(view->State(), BannerState::Shown);
  ASSERT_TRUE(BannerSlot::Visible());
  EXPECT_EQ(BannerSlot::Visible()->adUnitId, "1234567890123456/1234567890");

  view->Destroy();
  EXPECT_FALSE(BannerSlot::Visible());
}

TEST_F(StandInAdsTest, AMalformedUnitFailsWithAMessageAndShowsNothing) {
  auto view = sdk_.CreateBannerView("banner-ad-unit-placeholder", {540, 75}, AdPosition::Bottom);
  Seen seen;
  std::future<std::string> event = seen.event.get_future();
  Subscribe(*view, seen);
  view->LoadAd({});
  ASSERT_EQ(event.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const std::string raised = event.get();
  EXPECT_EQ(raised.rfind("failed: ", 0), 0u) << raised;
  EXPECT_NE(raised.find("banner-ad-unit-placeholder"), std::string::npos) << raised;
  EXPECT_EQ(view->State(), BannerState::Failed);
  view->Show();
  EXPECT_FALSE(BannerSlot::Visible());
}

TEST_F(StandInAdsTest, DestroyingDuringTheLoadRaisesNoEventAndLeavesTheStripToItsNewOwner) {
  // The 30 s delay keeps the load in flight when Destroy is called; the 5 s bound below then shows
  // that Destroy cut the wait short.
  StandInAds slow(30.0);
  auto old = slow.CreateBannerView("1234567890123456/1234567890", {540, 75}, AdPosition::Bottom);
  Seen seen;
  std::future<std::string> event = seen.event.get_future();
  Subscribe(*old, seen);
  old->LoadAd({});
  const auto before = std::chrono::steady_clock::now();
  old->Destroy();  // must not wait out the 30 s load
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  EXPECT_EQ(event.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);

  // A view destroyed after another took the strip leaves the newer banner on screen.
  auto shown = sdk_.CreateBannerView("1234567890123456/0000000001", {540, 75}, AdPosition::Bottom);
  Seen shownSeen;
  std::future<std::string> loaded = shownSeen.event.get_future();
  Subscribe(*shown, shownSeen);
  shown->LoadAd({});
  ASSERT_EQ(loaded.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // Releases a view that was destroyed earlier and no longer owns the strip; its end must not
  // clear the banner that `shown` put there.
  old.reset();
  ASSERT_TRUE(BannerSlot::Visible());
  EXPECT_EQ(BannerSlot::Visible()->adUnitId, "1234567890123456/0000000001");
}

// Handlers may run on the SDK's thread and call back into their own view: a reload from the loaded
// event, and a last owner letting go inside a handler, must neither end the program nor read freed state.
TEST_F(StandInAdsTest, AHandlerMayReloadItsOwnViewAndDropTheLastReferenceToIt) {
  StandInAds quick(0.0);
  std::shared_ptr<BannerView> view =
      quick.CreateBannerView("1234567890123456/1234567890", {540, 75}, AdPosition::Bottom);
  std::promise<void> dropped;
  int loads = 0;
  view->OnAdLoaded = [&](BannerView& sender) {
    // Loads 1 and 2 ask for another load from inside the handler; load 3 drops the view, so the
    // count ends at 3.
    if (++loads < 3) {
      sender.LoadAd({});
      return;
    }
    view.reset();  // the worker now holds the only reference, until this handler returns
    dropped.set_value();
  };
  view->LoadAd({});
  ASSERT_EQ(dropped.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(loads, 3);
}

// Without threads every event is raised on the main thread, from the frame's Update or WaitForLoads.
class StandInAdsWithoutThreads : public StandInAdsTest {
 protected:
  void SetUp() override {
    StandInAdsTest::SetUp();
    Time::Reset();
  }
  void TearDown() override {
    Time::Reset();
    StandInAdsTest::TearDown();
  }
  // Builds a view that logs its unit and event to events_. The log has no lock because main-thread
  // handlers run on the test's own thread, which `record` checks on each event.
  std::shared_ptr<BannerView> View(StandInAds& sdk, const std::string& unit) {
    std::shared_ptr<BannerView> view = sdk.CreateBannerView(unit, {540, 75}, AdPosition::Bottom);
    const auto record = [this, unit](const std::string& event) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread_) << unit << " raised " << event << " elsewhere";
      events_.push_back(unit + " " + event);
    };
    view->OnAdLoaded = [record](BannerView& sender) {
      sender.Show();
      record("loaded");
    };
    view->OnAdFailedToLoad = [record](BannerView&, const std::string&) { record("failed"); };
    return view;
  }
  // One frame of exactly `dt` game seconds, with the stand-in's per-frame call.
  static void Frame(StandInAds& sdk, double dt) {
    Time::BeginFrame(dt);
    sdk.Update();
  }

  const std::thread::id mainThread_ = std::this_thread::get_id();
  std::vector<std::string> events_;
};

// Four frames of 0.0625 s add up to 0.25 s. These values are exact in binary, so the fourth frame
// meets the delay without a rounding error.
TEST_F(StandInAdsWithoutThreads, ALoadRaisesItsEventAtTheFirstFrameItsDelayHasPassedInGameTime) {
  StandInAds sdk(0.25, WorkMode::MainThread);
  const std::string unit = "1234567890123456/1234567890";
  std::shared_ptr<BannerView> view = View(sdk, unit);
  view->LoadAd({});
  for (int frame = 1; frame <= 3; ++frame) {
    Frame(sdk, 0.0625);
    EXPECT_TRUE(events_.empty()) << "frame " << frame << " is before the 0.25 s delay";
    EXPECT_EQ(view->State(), BannerState::Loading);
  }
  Frame(sdk, 0.0625);
  EXPECT_EQ(events_, std::vector<std::string>{unit + " loaded"});
  EXPECT_EQ(view->State(), BannerState::Shown);
  ASSERT_TRUE(BannerSlot::Visible());
  EXPECT_EQ(BannerSlot::Visible()->adUnitId, unit);
  Frame(sdk, 1.0);
  EXPECT_EQ(events_.size(), 1u) << "a load raises one event";

  // A reload restarts the delay, and one asked while another is in flight replaces it.
  view->LoadAd({});
  // The second LoadAd comes 0.125 s into the first. After the next 0.125 s the replaced load would
  // have been due, but the newer one has waited half its delay; the third 0.125 s completes it and
  // brings the second event.
  Frame(sdk, 0.125);
  view->LoadAd({});
  Frame(sdk, 0.125);
  EXPECT_EQ(events_.size(), 1u) << "the newer load waits its own 0.25 s";
  Frame(sdk, 0.125);
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_EQ(view->State(), BannerState::Shown);
}

// Unpaced runs ask for every load at once each frame, so a seeded run repeats at any load.
TEST_F(StandInAdsWithoutThreads, WaitForLoadsRaisesEveryLoadAtOnceThoseItsHandlersAskForIncluded) {
  // With a 30 s delay and no frame run in this test, an event can come only from WaitForLoads
  // ignoring the delay.
  StandInAds sdk(30.0, WorkMode::MainThread);
  std::shared_ptr<BannerView> good = View(sdk, "1234567890123456/1234567890");
  std::shared_ptr<BannerView> bad = View(sdk, "banner-ad-unit-placeholder");
  std::shared_ptr<BannerView> gone = View(sdk, "1234567890123456/0000000002");
  std::shared_ptr<BannerView> late;
  int goodLoads = 0;
  // Replaces the handler that View installed. The reload and `late` are asked for during good's
  // first event, when bad is already waiting, so the order is good, bad, good, late.
  good->OnAdLoaded = [&](BannerView& sender) {
    events_.push_back("good loaded");
    if (++goodLoads == 1) {
      sender.LoadAd({});  // reloads from its own handler
      late = View(sdk, "1234567890123456/0000000003");
      late->LoadAd({});
    } else {
      good.reset();  // drops the last reference inside its handler
    }
  };
  good->LoadAd({});
  bad->LoadAd({});
  gone->LoadAd({});
  gone->Destroy();
  sdk.WaitForLoads();
  EXPECT_EQ(events_, (std::vector<std::string>{"good loaded", "banner-ad-unit-placeholder failed",
                                               "good loaded", "1234567890123456/0000000003 loaded"}));
  EXPECT_FALSE(good) << "the handler let go of its view";
  EXPECT_EQ(bad->State(), BannerState::Failed);
  EXPECT_EQ(gone->State(), BannerState::Loading) << "a destroyed view raises nothing";
  EXPECT_EQ(late->State(), BannerState::Shown);
  sdk.WaitForLoads();
  EXPECT_EQ(events_.size(), 4u) << "nothing is left in flight";
}

TEST_F(StandInAdsWithoutThreads, TheThreadedStandInIgnoresTheFrameCall) {
  StandInAds sdk(30.0, WorkMode::Threads);
  std::shared_ptr<BannerView> view = View(sdk, "1234567890123456/1234567890");
  view->LoadAd({});
  // 60 s of game time is twice the delay, yet the load must still be in flight.
  Frame(sdk, 60.0);
  EXPECT_TRUE(events_.empty()) << "its worker waits out the delay in real time";
  EXPECT_EQ(view->State(), BannerState::Loading);
}

}  // namespace
}  // namespace ss
