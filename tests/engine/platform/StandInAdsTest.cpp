#include "engine/platform/StandInAds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/core/Input.h"
#include "engine/platform/BannerSlot.h"

namespace ss {
namespace {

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

struct Seen {
  std::promise<std::string> event;
  std::thread::id thread;
};

// Subscribes the five events so that the first one raised fulfils `seen` with its name.
void Subscribe(BannerView& view, Seen& seen) {
  auto record = [&seen](const std::string& name) {
    seen.thread = std::this_thread::get_id();
    seen.event.set_value(name);
  };
  view.OnAdLoaded = [record](BannerView& sender) {
    sender.Show();
    record("loaded");
  };
  view.OnAdFailedToLoad = [record](BannerView&, const std::string& message) { record("failed: " + message); };
  view.OnAdOpening = [record](BannerView&) { record("opening"); };
  view.OnAdClosed = [record](BannerView&) { record("closed"); };
  view.OnAdLeavingApplication = [record](BannerView&) { record("left"); };
}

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

}  // namespace
}  // namespace ss
