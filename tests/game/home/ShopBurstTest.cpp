// The shop's free-coins burst: cut short it still leaves the right balance and the coins' places, and it
// flies above the rest of the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRect.h"
#include "game/home/HomeController.h"
#include "game/home/SkinController.h"
#include "game/player/Coin_Script.h"
#include "game/state/Global_Variable.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {
namespace {

// Frame counts in the tests are multiples or fractions of this: 10 * kFps lets the coins fly for
// up to 500 frames, ten seconds, and kFps alone is one second.
constexpr int kFps = 50;

// Every test starts with the shop open and no press made yet, so places_ holds where the coins
// rest before a burst has moved them.
class ShopBurst : public ::testing::Test {
 protected:
  void SetUp() override {
    // The closing test's literal 60 is this 10 plus one press of 50, so the numbers have to change
    // together.
    Global_Variable::Total_Coins(10);
    Prefs::SetString("LastTime", WallClock::FormatLocal(WallClock::Now()));  // no bonus panel on top
    h_.Load("HomeScene");
    h_.Step(2);
    HomeController::Instance->Open_SkinPanel();
    h_.Step(12);
    burst_ = h_.Find("SkinPanel/Card/Coins_Animation");
    ASSERT_NE(burst_, nullptr);
    // Entry i belongs to child i, and the later comparison relies on that order. Recording after a
    // press would store places in mid-flight.
    for (size_t i = 0; i < burst_->childCount(); ++i)
      places_.push_back(Coin_Script::UiPosition(burst_->child(i)));
  }
  void PressFreeCoins() {
    // The two frames stepped after the tap count towards the flight, so a following Step(30) looks
    // at the burst after 32 frames, or 0.64 s.
    h_.Tap(h_.Find("SkinPanel/Card/WatchVideo")->GetComponent<UiRect>()->ScreenRect().center());
    h_.Step(2);
  }
  std::string Counter(const char* path) { return h_.Find(path)->GetComponent<Text>()->text(); }
  bool Landed() {
    for (size_t i = 0; i < burst_->childCount(); ++i)
      if (burst_->child(i).activeSelf()) return false;
    return true;
  }
  void ExpectEveryCoinAtItsPlace() {
    for (size_t i = 0; i < burst_->childCount(); ++i) {
      const Vec2 at = Coin_Script::UiPosition(burst_->child(i));
      EXPECT_NEAR(at.x, places_[i].x, 0.01f) << burst_->child(i).name();
      EXPECT_NEAR(at.y, places_[i].y, 0.01f) << burst_->child(i).name();
    }
  }

  PlayHarness h_;
  GameObject* burst_ = nullptr;
  std::vector<Vec2> places_;
};

TEST_F(ShopBurst, ASecondPressWhileTheCoinsFlyKeepsTheirPlacesAndTheCountersFollowTheLastLanding) {
  // Hidden at the centre (under 0.5 s), spreading, and on the way to the counter.
  for (const int frames : {5, 30, 60}) {
    SCOPED_TRACE(frames);
    // Read anew in each round because the presses add up: with 50 coins a press the rounds start
    // at 10, 110 and 210.
    const int before = Global_Variable::Total_Coins();
    PressFreeCoins();
    h_.Step(frames);
    PressFreeCoins();
    EXPECT_EQ(Global_Variable::Total_Coins(), before + 2 * SkinController::kFreeCoins);
    // The balance already holds both presses, but the counter shows only the first: starting from
    // 10, 110 is saved while 60 is displayed until the second burst lands.
    EXPECT_EQ(Counter("TopBar/Coins/CoinText"), std::to_string(before + SkinController::kFreeCoins))
        << "the cut burst's coins are shown at once";
    ASSERT_TRUE(h_.StepUntil([&] { return Landed(); }, 10 * kFps));
    ExpectEveryCoinAtItsPlace();
    for (const char* counter : {"TopBar/Coins/CoinText", "SkinPanel/Card/Coins/CoinText"})
      EXPECT_EQ(Counter(counter), std::to_string(Global_Variable::Total_Coins())) << counter;
  }
}

TEST_F(ShopBurst, ClosingTheShopMidFlightLeavesEveryCounterAtTheSavedBalance) {
  PressFreeCoins();
  h_.Step(30);
  // Proves that the close interrupts a burst. With the coins already down, the checks below would
  // say nothing about cutting one short.
  ASSERT_FALSE(Landed());
  h_.Tap(h_.Find("SkinPanel/Card/Close_SkinPanel")->GetComponent<UiRect>()->ScreenRect().center());
  ASSERT_TRUE(h_.StepUntil([&] { return !HomeController::Instance->SkinPanel->activeSelf(); }, kFps));
  const std::string saved = std::to_string(Global_Variable::Total_Coins());
  EXPECT_EQ(saved, "60");
  for (const char* counter : {"TopBar/Coins/CoinText", "SkinPanel/Card/Coins/CoinText"})
    EXPECT_EQ(Counter(counter), saved) << counter;
  ExpectEveryCoinAtItsPlace();
}

TEST_F(ShopBurst, TheCoinsAreDrawnAboveThePricesAndTheFreeCoinsButton) {
  PressFreeCoins();
  h_.Step(30);  // past the hidden half second
  std::vector<UiDrawCommand> list;
  CollectUiDrawList(SceneManager::Active(), list);
  // Finds an element by its kind and exact frame and returns its place in the drawing order, where
  // a later entry covers an earlier one. A miss records a failure and returns list.size(), so the
  // caller still has a number to compare.
  const auto indexOf = [&](const GameObject& o, UiDrawCommand::Kind kind) {
    const Rect r = ui::FrameOf(o).rect;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].kind == kind && list[i].rect.min == r.min && list[i].rect.max == r.max) return i;
    ADD_FAILURE() << o.name() << " is not drawn";
    return list.size();
  };
  std::vector<size_t> below{indexOf(*h_.Find("SkinPanel/Card/WatchVideo"), UiDrawCommand::Kind::Quad)};
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].text == SkinController::FreeCoinsLabel()) below.push_back(i);
  const auto* shop = HomeController::Instance->SkinPanel->GetComponent<SkinController>();
  for (const Ref<GameObject>& price : shop->coin_child_text)
    if (price && price->activeInHierarchy()) below.push_back(indexOf(*price, UiDrawCommand::Kind::Text));
  // The button's quad, its label and one price make three entries; fewer would leave the coins
  // compared with too little.
  ASSERT_GT(below.size(), 2u) << "the button's label and some price are drawn";
  const size_t top = *std::max_element(below.begin(), below.end());
  for (size_t i = 0; i < burst_->childCount(); ++i)
    EXPECT_GT(indexOf(burst_->child(i), UiDrawCommand::Kind::Quad), top) << burst_->child(i).name();
}

}  // namespace
}  // namespace ss::test
