#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/BannerSlot.h"
#include "engine/platform/StandInAds.h"
#include "game/ads/GoogleMobileAdsDemoScript.h"
#include "game/home/HomeController.h"
#include "game/scenes/AdManagerObject.h"
#include "tests/game/ads/AdServerFixture.h"

namespace ss::test {
namespace {

// An SDK that writes down every call; its banner views raise events only when a test says so, unless
// real stand-in views are asked for.
class RecordingSdk : public AdsSdk {
 public:
  // Writes into the list of the SDK that made it, which keeps view calls and SDK calls in one
  // sequence. It holds that SDK by reference, so no method that records may be called once the SDK
  // is gone.
  class View : public BannerView {
   public:
    View(RecordingSdk& sdk, std::string unit) : sdk_(sdk), unit_(std::move(unit)) {}
    void LoadAd(const AdRequest&) override { sdk_.calls.push_back("load " + unit_); }
    void Show() override { sdk_.calls.push_back("show " + unit_); }
    void Destroy() override { sdk_.calls.push_back("destroy " + unit_); }
    const std::string& AdUnitId() const override { return unit_; }

   private:
    RecordingSdk& sdk_;
    std::string unit_;
  };

  explicit RecordingSdk(bool realViews = false) : realViews_(realViews) {}
  void SetAppPauseWhileAdInFront(bool pause) override { calls.push_back(pause ? "pause on" : "pause off"); }
  void Initialize(std::function<void()> onComplete) override {
    calls.push_back("initialise");
    // Completes inside the call itself, so whatever the manager does on completion is recorded
    // straight after the initialise entry, without a frame in between.
    onComplete();
  }
  void InitializeMediation(const std::string& unit) override { calls.push_back("mediation " + unit); }
  AdSize AnchoredAdaptiveBannerSize(int width) override {
    calls.push_back(width == kFullWidth ? "size full width" : "size " + std::to_string(width));
    // The 75-pixel height is what the tap tests take as the banner's strip in a 540 x 960 window.
    return {540, 75};
  }
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size,
                                               AdPosition position) override {
    calls.push_back(std::string("create ") + unit + (position == AdPosition::Bottom ? " at the bottom" : ""));
    auto view =
        realViews_ ? stand_.CreateBannerView(unit, size, position) : std::make_shared<View>(*this, unit);
    // Sharing ownership keeps a view alive for the test even if the manager lets go of it, and
    // lets the test raise events on it. The list is not cleared between starts, so it grows for
    // the whole test.
    views.push_back(view);
    return view;
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, so this counts entries that
    // begin with the prefix. A prefix that ends in a unit id therefore also counts the entry with
    // the position added after it.
    for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0;
    return n;
  }

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<BannerView>> views;

 private:
  bool realViews_;
  StandInAds stand_{0.0};
};

class AdManagerTest : public AdServerFixture {
 protected:
  void SetUp() override {
    AdServerFixture::SetUp();
    auto sdk = std::make_unique<RecordingSdk>(realViews_);
    // Ownership moves to the installed SDK on the next line; the raw pointer stays behind for the
    // checks.
    sdk_ = sdk.get();
    AdsSdk::Install(std::move(sdk));
    SceneManager::Register("AdsOnly", [](Scene& scene) { AddAdManager(scene); });
  }
  // Starts a fresh manager alone and waits until its configuration request is answered or has failed.
  void StartManager() {
    // The manager outlives scene loads, so an earlier one has to be destroyed by hand, with a
    // frame stepped afterwards, before a fresh one can be started.
    if (GoogleMobileAdsDemoScript::Instance) {
      SceneManager::Active().Destroy(GoogleMobileAdsDemoScript::Instance->gameObject());
      harness_->Step();
    }
    harness_->Load("AdsOnly");
    // Either outcome ends the wait: a view was created, or the failure was logged. Both conditions
    // look at everything recorded so far, so a test that starts several managers must clear the
    // log in between. A failed assertion here leaves only this helper, not the calling test.
    ASSERT_TRUE(
        StepUntil([this] { return !sdk_->views.empty() || Log::Contains("ad configuration unreadable"); }));
  }
  bool realViews_ = false;
  RecordingSdk* sdk_ = nullptr;
};

TEST_F(AdManagerTest, AGoodAnswerReplacesTheIdsBeforeTheBannerIsMadeAtTheBottom) {
  const Config& config = Config::Main();
  StartManager();
  const std::vector<std::string> expected = {
      "pause on",
      "initialise",
      "mediation " + config.Get(Config::Key::MediationBannerAdUnitId),
      "mediation " + config.Get(Config::Key::MediationInterstitialAdUnitId),
      "mediation " + config.Get(Config::Key::MediationRewardedAdUnitId),
      "size full width",
      std::string("create ") + kServerBanner + " at the bottom",
      std::string("load ") + kServerBanner,
  };
  // Comparing the whole list also rules out extra calls. There is no show entry, because these
  // recorded views do not report an ad as loaded unless a test raises that event.
  EXPECT_EQ(sdk_->calls, expected);
  EXPECT_EQ(GoogleMobileAdsDemoScript::InterstitialId, kServerInterstitial);
  EXPECT_EQ(GoogleMobileAdsDemoScript::RewardedId, kServerReward);
  for (const std::string& line : {std::string("Banner id == ") + kServerBanner,
                                  std::string("InterstitialId id == ") + kServerInterstitial,
                                  std::string("RewardedId id == ") + kServerReward}) {
    EXPECT_TRUE(Log::Contains(line)) << line;
  }
  EXPECT_TRUE(Log::Contains("\"zelta_ads\"")) << "the answer itself is logged";
  // One form field, the package id, as a URL-encoded form.
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0], HttpClient::FormEncode({{"pkg_name", config.Get(Config::Key::PackageId)}}));
  EXPECT_EQ(contentTypes_[0], "application/x-www-form-urlencoded");
}

TEST_F(AdManagerTest, TheFiveBannerEventsReachTheirHandlersWithTheirLogLines) {
  StartManager();
  ASSERT_EQ(sdk_->views.size(), 1u);
  BannerView& view = *sdk_->views[0];
  // The events are raised by hand, in place of the SDK, with the view itself as the sender.
  view.OnAdLoaded(view);
  view.OnAdFailedToLoad(view, "No fill");
  view.OnAdOpening(view);
  view.OnAdClosed(view);
  view.OnAdLeavingApplication(view);
  for (const char* line :
       {"HandleAdLoaded event received", "HandleFailedToReceiveAd event received with message: No fill",
        "HandleAdOpened event received", "HandleAdClosed event received",
        "HandleAdLeftApplication event received"}) {
    EXPECT_TRUE(Log::Contains(line)) << line;
  }
  EXPECT_EQ(sdk_->Count("show "), 1) << "only the loaded event shows the banner";
}

TEST_F(AdManagerTest, WithoutAServerTheBannerUsesTheBuiltInId) {
  // Stopped before the manager starts, so its request finds nobody listening and fails without any
  // answer.
  server_.stop();
  StartManager();
  EXPECT_EQ(sdk_->Count("create " + Config::Main().Get(Config::Key::BannerAdUnitId)), 1);
  EXPECT_FALSE(Log::Contains("Banner id == "));
}

TEST_F(AdManagerTest, TheLoggedAnswerIsOneLineSoAServerCannotWriteLinesOfItsOwn) {
  // Holds a line feed, a carriage return, an escape character and finally a real backslash
  // followed by n. The first three must be logged as visible escapes and the backslash doubled, so
  // that text which merely looks like an escape stays distinct from an escaped line feed.
  SetConfigAnswer({200, "oops\nHandleAdLoaded event received\r\nerror: \x1b[2J\\n"});
  Log::Clear();
  StartManager();
  int answers = 0;
  for (const std::string& line : Log::Lines()) {
    // Picks out the lines carrying the answer. Had its line feed been logged as it is, the line
    // found here would not equal the full expected text.
    if (line.find("oops") == std::string::npos) continue;
    ++answers;
    EXPECT_EQ(line, "oops\\nHandleAdLoaded event received\\r\\nerror: \\x1b[2J\\\\n");
  }
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(Log::Contains("\nHandleAdLoaded"));
}

TEST_F(AdManagerTest, AnAnswerThatCannotBeReadEndsTheSequenceWithoutABanner) {
  nlohmann::json noInterstitial = GoodEntry();
  // Only this one member goes. The banner id is read before it, so the manager has already
  // replaced that id when reading fails.
  noInterstitial.erase("admob_Interstitial");
  const std::string builtIn = Config::Main().Get(Config::Key::BannerAdUnitId);
  struct Case {
    const char* what;
    Canned answer;
    std::string bannerIdAfter;  // members read before the failing one stay replaced
  };
  const Case cases[] = {
      {"an HTTP error page", {500, "<html>Internal Server Error</html>"}, builtIn},
      {"text that is not JSON", {200, "zelta_ads: none"}, builtIn},
      {"no \"zelta_ads\"", {200, R"({"ads": []})"}, builtIn},
      {"an empty array", {200, R"({"zelta_ads": []})"}, builtIn},
      {"a body over the size cap", {200, std::string(300 * 1024, ' ') + "{}"}, builtIn},
      {"a missing \"admob_Interstitial\"",
       {200, nlohmann::json{{"zelta_ads", {noInterstitial}}}.dump()},
       kServerBanner},
  };
  for (const Case& c : cases) {
    // Without this, the failure line of the previous case would end the wait in the next start at
    // once, before its own answer had come.
    Log::Clear();
    sdk_->calls.clear();
    SetConfigAnswer(c.answer);
    StartManager();
    EXPECT_EQ(sdk_->Count("create "), 0) << c.what;
    EXPECT_TRUE(Log::Contains("ad configuration unreadable, no banner this run")) << c.what;
    EXPECT_FALSE(Log::Contains("Banner id == ")) << c.what;
    EXPECT_EQ(GoogleMobileAdsDemoScript::BannerId, c.bannerIdAfter) << c.what;
  }
}

TEST_F(AdManagerTest, ASilentOrDribblingServerNeverHoldsUpAFrame) {
  // Atomic because the server's threads read it while the test thread sets it.
  std::atomic<bool> release{false};
  server_.Post("/silent/ZeltaApp/getZeltaAds.php", [&](const httplib::Request&, httplib::Response& res) {
    // Holds the answer back for up to 500 * 10 ms = 5 s, far longer than the frames below take,
    // and looks at the flag every 10 ms.
    for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("{}", "application/json");
  });
  server_.Post("/dribble/ZeltaApp/getZeltaAds.php", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json", [&](size_t offset, httplib::DataSink& sink) {
      // Sends one space every 20 ms until the offset passes 500, which takes about 10 s. Bytes
      // keep arriving all that time, so this is a different case from a server that says nothing.
      if (release || offset > 500) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return sink.write(" ", 1);
    });
  });
  for (const char* server : {"/silent", "/dribble"}) {
    release = false;
    // The prefix goes in front of the usual path, which leads the manager to one of the two
    // handlers above.
    Config::Main().Set("adServerUrl", Url(server));
    if (GoogleMobileAdsDemoScript::Instance) {
      SceneManager::Active().Destroy(GoogleMobileAdsDemoScript::Instance->gameObject());
      harness_->Step();
    }
    harness_->Load("AdsOnly");
    double longest = 0;
    // The pauses alone make this at least 100 * 3 ms = 0.3 s of real time. Only the step is timed,
    // since the pause comes after the reading.
    for (int frame = 0; frame < 100; ++frame) {
      const auto before = std::chrono::steady_clock::now();
      harness_->Step();
      longest =
          std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    // Lets the held handler finish at its next look at the flag, instead of going on for seconds
    // after the frames are done. The next round sets it back before making its own request.
    release = true;
    EXPECT_EQ(sdk_->Count("create "), 0) << server << ": no banner before the answer is complete";
    EXPECT_LT(longest, 0.05) << server << ": a frame waited on the network";
  }
}

class AdManagerSceneTest : public AdManagerTest {
 protected:
  // Must be set in the constructor: SetUp reads the flag when it builds the SDK, and a change made
  // in the test body would come too late.
  AdManagerSceneTest() { realViews_ = true; }
};

TEST_F(AdManagerSceneTest, SceneChangesNeitherRemoveNorDuplicateTheBanner) {
  harness_->Load("BootScene");
  ASSERT_TRUE(StepUntil([] { return BannerSlot::Visible().has_value(); }));
  // Kept only to compare identity later: after each load it must still be this very object, not a
  // new one in its place.
  const GoogleMobileAdsDemoScript* manager = GoogleMobileAdsDemoScript::Instance.get();
  ASSERT_TRUE(StepUntil([] { return SceneManager::Active().name() == "HomeScene"; }));
  harness_->Step(30);
  for (const char* scene : {"PlayScene", "HomeScene", "PlayScene", "HomeScene"}) {
    harness_->Load(scene);
    harness_->Step(30);
    EXPECT_EQ(GoogleMobileAdsDemoScript::Instance.get(), manager) << scene;
    EXPECT_EQ(SceneManager::Active().FindObjectsOfType<GoogleMobileAdsDemoScript>().size(), 1u) << scene;
    ASSERT_TRUE(BannerSlot::Visible()) << scene;
    EXPECT_EQ(BannerSlot::Visible()->adUnitId, kServerBanner) << scene;
  }
  EXPECT_EQ(sdk_->Count("create "), 1);
  // One manager request, and one house-ad request per home screen shown (three).
  EXPECT_TRUE(StepUntil([this] { return Posts().size() >= 4u; }));
  // The wait above stops as soon as the fourth request has arrived. Thirty more frames give a
  // surplus fifth one the chance to show before the exact count is checked.
  harness_->Step(30);
  EXPECT_EQ(Posts().size(), 4u);
}

TEST_F(AdManagerSceneTest, APressOnTheShownBannerGoesToTheBannerNotToTheGame) {
  harness_->Load("BootScene");
  ASSERT_TRUE(StepUntil([] { return BannerSlot::Visible().has_value(); }));
  const float strip = 75.f;  // 540 x 960 window
  const std::pair<Vec2, bool> presses[] = {
      {{270.f, strip * 0.5f}, true},  // on the banner
      {{10.f, 1.f}, true},            // its lower left corner
      {{270.f, strip + 2.f}, false},  // just above it: the game's
  };
  for (const auto& [at, onBanner] : presses) {
    Log::Clear();
    harness_->Tap(at);
    harness_->Step();
    // The press is looked for after the first step and the release after the second. For a tap on
    // the banner the game must see neither, as a release without its press could still set
    // something off.
    EXPECT_EQ(Input::GetPointerDown(), !onBanner) << at.x << ", " << at.y;
    harness_->Step();
    EXPECT_EQ(Input::GetPointerUp(), !onBanner) << "the banner keeps its release too";
    EXPECT_EQ(Log::Contains("HandleAdOpened event received"), onBanner) << at.y;
    EXPECT_EQ(Log::Contains("HandleAdClosed event received"), onBanner) << at.y;
  }
}

TEST_F(AdManagerSceneTest, TheHouseBannersShopOpensTheSkinShopOnTheHomeScreenOnly) {
  harness_->Load("BootScene");
  ASSERT_TRUE(StepUntil([] { return SceneManager::Active().name() == "HomeScene"; }));
  ASSERT_TRUE(StepUntil([] { return BannerSlot::Visible().has_value(); }));
  // Both are checked before the panel is used below, so a scene lacking either ends the test here
  // instead of crashing it.
  ASSERT_TRUE(HomeController::Instance && HomeController::Instance->SkinPanel);
  EXPECT_FALSE(HomeController::Instance->SkinPanel->activeSelf());
  // A height of 30 lies within the banner's 75-pixel strip.
  harness_->Tap({270.f, 30.f});
  harness_->Step(30);
  EXPECT_TRUE(HomeController::Instance->SkinPanel->activeSelf());

  harness_->Load("PlayScene");
  harness_->Step(5);
  // The tap on the home screen went to the banner too; clearing the log makes sure that the opened
  // line checked below comes from this tap.
  Log::Clear();
  harness_->Tap({270.f, 30.f});
  harness_->Step(5);
  EXPECT_TRUE(Log::Contains("HandleAdOpened event received")) << "in a level the tap does what it did";
}

}  // namespace
}  // namespace ss::test
