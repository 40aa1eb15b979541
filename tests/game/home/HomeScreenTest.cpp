/*
 * Drives the home scene the way a player does and checks its labels, panels, switches, rate
 * buttons and skin shop. Saved values go into Prefs first, then Open loads the scene and takes the
 * new HomeController, from which the tests reach the panels and their controllers. Taps and direct
 * calls start an action, and stepping a known number of frames at 50 fps shows how far a fade, a
 * sound or a coin flight has come. The SkinShop tests build on the same fixture and open the shop
 * with a chosen balance.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/home/HomeController.h"
#include "game/home/HomePanelChildren.h"
#include "game/home/SettingController.h"
#include "game/home/SkinController.h"
#include "game/player/Skins.h"
#include "game/shell/SoundManager.h"
#include "game/state/Global_Variable.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/RateWorld.h"

namespace ss::test {
namespace {

// Stepping kFps frames lets one second of game time pass.
constexpr int kFps = 50;
using Children = HomePanelChildren;

// One harness serves the whole test, and Open may run several times in it. Each run loads a new
// scene, so panels and controllers held from the run before must be fetched again.
class HomeScreen : public ::testing::Test {
 protected:
  // Set the saved values that a test depends on before calling this, since the scene is loaded
  // here. A failed assertion leaves only Open, not the test that called it.
  void Open() {
    // Today's bonus is taken, so its panel stays away from the taps.
    Prefs::SetString("LastTime", WallClock::FormatLocal(WallClock::Now()));
    h_.Load("HomeScene");
    h_.Step(2);
    home_ = HomeController::Instance.get();
    ASSERT_NE(home_, nullptr);
  }
  GameObject& Get(const std::string& path) {
    GameObject* o = h_.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  std::string TextOf(const std::string& path) { return Get(path).GetComponent<Text>()->text(); }
  // A real tap on the middle of the object's rect; the click lands on the release, two frames later.
  void Press(const std::string& path) {
    // The tap goes to a point on the screen, not to the object, so a button covered by a panel
    // does not get its click.
    h_.Tap(Get(path).GetComponent<UiRect>()->ScreenRect().center());
    h_.Step(2);
  }
  // Opens a panel through its button and waits for the fade to end.
  void OpenPanel(const char* button) {
    Press(button);
    // The fade takes ten frames; twelve leave a small margin.
    h_.Step(12);
  }
  float Alpha(GameObject& panel) { return panel.GetComponent<CanvasGroup>()->alpha(); }
  // Slot 0 plays the menu music and slot 1 the button click.
  AudioSource& Slot(int i) { return *SoundManager::Instance->Audio_Sources[i]; }

  PlayHarness h_;
  // Not owned, and valid until the next scene load; Open sets it anew.
  HomeController* home_ = nullptr;
};

TEST_F(HomeScreen, StartShowsTheSavedLevelAndTheBalanceInEveryCoinLabel) {
  struct Case {
    std::optional<int> level;
    int coins;
    const char* label;
  };
  // The first case has no saved level and must fall back to level 1. The second has a balance long
  // enough to show that no digit separators are added.
  for (const Case c : {Case{std::nullopt, 0, "Level No 1"}, Case{7, 1234567, "Level No 7"}}) {
    if (c.level)
      Prefs::SetInt("CurrentLevel", *c.level);
    else
      Prefs::DeleteKey("CurrentLevel");
    Global_Variable::Total_Coins(c.coins);
    Open();
    EXPECT_EQ(TextOf("Level_No_Txt"), c.label);
    ASSERT_EQ(home_->Coin_Text.size(), 2u) << "the top bar's and the shop's";
    for (const Ref<Text>& label : home_->Coin_Text) EXPECT_EQ(label->text(), std::to_string(c.coins));
    EXPECT_FALSE(home_->SettingPanel->activeSelf());
    EXPECT_FALSE(home_->SkinPanel->activeSelf());
    EXPECT_FALSE(home_->SceneLoadingPanel->activeSelf());
  }
}

TEST_F(HomeScreen, PanelsFadeInAndOutInTenFramesAndReopenFromZero) {
  Open();
  GameObject& panel = *home_->SettingPanel;
  home_->Open_SettingPanel();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(Alpha(panel), 0.f) << "the first step shows opacity 0";
  // Opacity rises by 0.1 a frame, so nine frames give 0.9. The comparison allows for rounding,
  // while the last frame must hit 1 exactly.
  h_.Step(9);
  EXPECT_NEAR(Alpha(panel), 0.9f, 1e-4f);
  h_.Step(1);
  EXPECT_EQ(Alpha(panel), 1.f) << "the final step snaps to exactly 1";
  home_->Open_SettingPanel();
  EXPECT_FLOAT_EQ(Alpha(panel), 0.f) << "opening a shown panel fades it in again from 0";
  // The panel has reached about 0.3 here, and the press takes two more frames, so the close
  // arrives in the middle of the fade-in.
  h_.Step(3);
  Press("SettingPanel/Card/Close_SettingPanel");  // closing while it still fades in
  h_.Step(9);
  EXPECT_TRUE(panel.activeSelf());
  h_.Step(1);
  EXPECT_FALSE(panel.activeSelf()) << "hidden once the fade-out has ended";
  EXPECT_EQ(Alpha(panel), 0.f);
  // Waits as long as a whole fade, which gives a fade-in that was still running the time to show
  // itself.
  h_.Step(10);
  EXPECT_FALSE(panel.activeSelf()) << "and the older fade-in does not bring it back";
}

TEST_F(HomeScreen, TheBackKeyClosesTheTopPanelWithTheClickAndTheFadeOfItsCloseButton) {
  Open();
  GameObject& settings = *home_->SettingPanel;
  GameObject& shop = *home_->SkinPanel;
  const auto back = [&] {
    h_.engine().PressBack();
    h_.Step();
  };
  back();  // nothing open: nothing to close, no click
  EXPECT_FALSE(Slot(1).isPlaying());

  home_->Open_SettingPanel();
  // Opened second, so the shop lies on top and the first back press must close it.
  home_->Open_SkinPanel();
  h_.Step(12);
  // Silences the slot, so that a playing click below can come from nothing but the back key. The
  // end of the loop does the same for the next round.
  Slot(1).Stop();
  struct Case {
    GameObject* closing;
    GameObject* stays;  // below the closing one, untouched until the next press
  };
  for (const Case c : {Case{&shop, &settings}, Case{&settings, nullptr}}) {
    back();
    EXPECT_TRUE(Slot(1).isPlaying()) << c.closing->name() << ": the close button's click";
    EXPECT_EQ(Slot(1).clip, SoundManager::Instance->Btn_Click);
    EXPECT_EQ(Alpha(*c.closing), 1.f);
    h_.Step(4);
    // The first press left opacity at 1. Four frames bring it to 0.6 and the frame of this press
    // to 0.5; a restarted fade would stand at 1 again.
    back();  // a press while it fades out neither restarts the fade nor closes the panel below
    EXPECT_NEAR(Alpha(*c.closing), 0.5f, 1e-4f) << c.closing->name();
    h_.Step(4);
    EXPECT_TRUE(c.closing->activeSelf());
    // The tenth frame since opacity 1: 1 + 4 frames, then 4 + 1.
    h_.Step(1);
    EXPECT_FALSE(c.closing->activeSelf()) << c.closing->name() << ": hidden after the same ten frames";
    if (c.stays) {
      EXPECT_TRUE(c.stays->activeSelf());
      EXPECT_EQ(Alpha(*c.stays), 1.f);
    }
    Slot(1).Stop();
  }
}

TEST_F(HomeScreen, AClosePressedWhileThePanelFadesInFadesItStraightOutAsTheBackKeyDoes) {
  struct Case {
    const char* panel;
    const char* close;  // its close button, or null for the back key
  };
  for (const Case c :
       {Case{"SettingPanel", "SettingPanel/Card/Close_SettingPanel"}, Case{"SettingPanel", nullptr},
        Case{"SkinPanel", "SkinPanel/Card/Close_SkinPanel"}, Case{"SkinPanel", nullptr}}) {
    SCOPED_TRACE(std::string(c.panel) + (c.close ? " by its button" : " by the back key"));
    Open();
    GameObject& panel = Get(c.panel);
    if (std::string(c.panel) == "SettingPanel")
      home_->Open_SettingPanel();
    else
      home_->Open_SkinPanel();
    h_.Step(3);
    if (c.close) {
      h_.Tap(Get(c.close).GetComponent<UiRect>()->ScreenRect().center());
      // Brings both ways of closing into line: the release of the tap and the back key are each
      // handled in the step after the assertion below, so the samples start at the same point of
      // the fade-out.
      h_.Step();  // the press; the click comes with the release
    } else {
      h_.engine().PressBack();
    }
    // Three frames give about 0.3 and the press frame of the button about 0.4, so anything under
    // 0.5 shows that the fade-in has not ended.
    ASSERT_LT(Alpha(panel), 0.5f) << "still fading in";
    h_.Step();
    std::vector<float> seen{Alpha(panel)};
    // The cap ends the loop if the panel never hides; the checks that follow then fail.
    while (panel.activeSelf() && seen.size() < 20) {
      h_.Step();
      seen.push_back(Alpha(panel));
    }
    EXPECT_FALSE(panel.activeSelf());
    // The starting sample plus one for each of the ten frames.
    EXPECT_EQ(seen.size(), 11u) << "the fade-out's ten frames";
    // An older fade-in still running beside the fade-out would push the opacity up again in some
    // frame.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_EQ(seen.back(), 0.f);
  }
}

TEST_F(HomeScreen, APanelPopsInFromNinetyPercentEasingOutOverItsFirstEightFrames) {
  Open();
  GameObject& panel = *home_->SkinPanel;
  home_->Open_SkinPanel();
  // At 50 fps: 0.9 + 0.1 * (1 - (1 - t / 0.15)^2), t the seconds since it was shown.
  struct Case {
    int frame;
    float scale;
  };
  int at = 0;
  // Frame 3 is t = 0.06 s: 1 - 0.06 / 0.15 = 0.6, squared 0.36, so the scale is 0.9 + 0.1 * 0.64 =
  // 0.964. Frame 8 is 0.16 s, past the 0.15 s of the curve, and must rest at exactly 1.
  for (const Case c : {Case{0, 0.9f}, Case{1, 0.924889f}, Case{3, 0.964f}, Case{7, 0.999556f}, Case{8, 1.f},
                       Case{12, 1.f}}) {
    // The table holds frames since the opening, while Step takes a difference, so the last frame
    // reached is kept in `at`.
    h_.Step(c.frame - at);
    at = c.frame;
    EXPECT_NEAR(panel.transform().localScale().x, c.scale, 1e-5f) << "frame " << c.frame;
    EXPECT_NEAR(panel.transform().localScale().y, c.scale, 1e-5f) << "frame " << c.frame;
  }
  EXPECT_EQ(Alpha(panel), 1.f) << "the fade keeps its own pace";
}

TEST_F(HomeScreen, PlayShowsTheCoverAtOnceAndLoadsThePlaySceneAQuarterSecondLater) {
  Open();
  home_->StartGame();
  EXPECT_TRUE(home_->SceneLoadingPanel->activeSelf());
  h_.Step(12);  // 0.24 s
  EXPECT_EQ(SceneManager::Active().name(), "HomeScene");
  // Three more frames reach 0.30 s, which leaves room for the load to follow the quarter second.
  ASSERT_TRUE(h_.StepUntil([] { return SceneManager::Active().name() == "PlayScene"; }, 3));
}

TEST_F(HomeScreen, BothRateButtonsProbeThenOpenTheStorePage) {
  for (const std::string button : {"Canvas/RateUs", "SettingPanel/Card/RateUs"}) {
    // The store page must open whether or not the probe is answered; the answer shows in RateDone
    // alone.
    for (bool answers : {true, false}) {
      RateWorld world(answers);
      Open();
      if (button.starts_with("SettingPanel")) OpenPanel("Open_SettingPanel");
      Press(button);
      ASSERT_TRUE(h_.StepUntilAnswered([&] { return !world.opened.empty(); })) << button;
      EXPECT_EQ(Prefs::GetInt("RateDone", 0), answers ? 1 : 0) << button;
      EXPECT_EQ(world.opened.front(), RateWorld::StorePage());
    }
  }
}

TEST_F(HomeScreen, TheDailyBonusCoinsFlyIntoTheTopBarCounterWhichFollowsWhenTheLastLands) {
  h_.Load("HomeScene");  // a fresh store: the bonus is offered
  h_.Step(2);
  ASSERT_TRUE(Get("RewardPanel").activeInHierarchy());
  Press("Claim_Reward");
  // The balance is paid with the click, while the label below still shows the old number until the
  // coins arrive.
  EXPECT_EQ(Global_Variable::Total_Coins(), 100);
  EXPECT_EQ(TextOf("TopBar/Coins/CoinText"), "0");
  GameObject& last = Get("RewardCoins/last");
  ASSERT_TRUE(last.activeInHierarchy());
  // Stops at whichever comes first, the last coin landing or the number changing. If the number
  // changed first, the coin is still active and the next check names the fault.
  ASSERT_TRUE(
      h_.StepUntil([&] { return !last.activeSelf() || TextOf("TopBar/Coins/CoinText") != "0"; }, 5 * kFps));
  EXPECT_FALSE(last.activeSelf()) << "the counter changed before the last coin landed";
  EXPECT_EQ(TextOf("TopBar/Coins/CoinText"), "100");
}

TEST_F(HomeScreen, SwitchesShowTheSavedStateAndAnythingButOneIsOff) {
  struct Case {
    std::optional<int> saved;
    bool on;
  };
  for (const char* key : {"Music", "Sound", "Vibration"}) {
    // A missing key means on. The value 2 stands for any number other than 1, and a press then
    // saves 1, not the negation of what was there.
    for (const Case c : {Case{std::nullopt, true}, Case{0, false}, Case{2, false}}) {
      if (c.saved)
        Prefs::SetInt(key, *c.saved);
      else
        Prefs::DeleteKey(key);
      Open();
      OpenPanel("Open_SettingPanel");
      // For Music this is SettingPanel/Card/MusicRow/Music_On_Off/Music, whose children are the on
      // and off pictures.
      GameObject& toggle = Get(std::string("SettingPanel/Card/") + key + "Row/" + key + "_On_Off/" + key);
      EXPECT_EQ(toggle.child(Children::kSwitchOn).activeSelf(), c.on) << key;
      EXPECT_EQ(toggle.child(Children::kSwitchOff).activeSelf(), !c.on) << key;
      Press(std::string(key) + "_On_Off");
      EXPECT_EQ(Prefs::GetInt(key), c.on ? 0 : 1) << key << ": a press saves the other state";
      EXPECT_EQ(toggle.child(Children::kSwitchOn).activeSelf(), !c.on) << key;
      Prefs::DeleteKey(key);
    }
  }
}

TEST_F(HomeScreen, SoundClicksOnlyWhenItComesOnAndVibrationBuzzesOnlyWhenItComesOn) {
  Open();
  OpenPanel("Open_SettingPanel");
  // The cast is to a reference, so it throws if the harness runs with another audio backend.
  auto& backend = dynamic_cast<NullAudioBackend&>(AudioSystem::Backend());
  SettingController& settings = *home_->SettingPanel->GetComponent<SettingController>();
  // Opening the panel by its button played a click on the same slot; without this wait it would
  // pass for a click of the switch.
  h_.Step(kFps);  // the opening click has ended
  ASSERT_FALSE(Slot(1).isPlaying());
  // Nothing is saved yet, so sound counts as on and the first call switches it off.
  settings.Sound_On_Off();
  EXPECT_EQ(Prefs::GetInt("Sound"), 0);
  EXPECT_FALSE(Slot(1).isPlaying()) << "no click as sound goes off";
  settings.Sound_On_Off();
  EXPECT_TRUE(Slot(1).isPlaying()) << "one click as sound comes on";
  EXPECT_EQ(Slot(1).clip, SoundManager::Instance->Btn_Click);

  const int buzzes = backend.VibrateCount();
  settings.Vibration_On_Off();
  EXPECT_EQ(backend.VibrateCount(), buzzes) << "switching off does not vibrate";
  settings.Vibration_On_Off();
  EXPECT_EQ(backend.VibrateCount(), buzzes + 1) << "switching on vibrates once";
}

TEST_F(HomeScreen, TheMusicSwitchStopsAndReplaysTheMenuMusicAsTheSceneSetItUp) {
  // With 1 saved the music is allowed but silent, so it takes one call to switch off and a second
  // to start it. With 0 saved a single call starts it. Both rounds end in the same playing state.
  for (int saved : {1, 0}) {
    Prefs::SetInt("Music", saved);
    Open();
    EXPECT_FALSE(Slot(0).isPlaying()) << "the home screen is silent until the switch turns music on";
    OpenPanel("Open_SettingPanel");
    SettingController& settings = *home_->SettingPanel->GetComponent<SettingController>();
    if (saved == 1) {
      settings.Music_On_Off();
      EXPECT_FALSE(Slot(0).isPlaying()) << "stopped at once";
    }
    settings.Music_On_Off();
    EXPECT_TRUE(Slot(0).isPlaying());
    EXPECT_EQ(Slot(0).clip, SoundManager::Instance->Background);
    EXPECT_TRUE(Slot(0).loop);
    EXPECT_FLOAT_EQ(Slot(0).volume(), 0.5f);
  }
}

// Items are addressed by skin number, which is also their object name. shop_ belongs to the scene
// of the latest OpenShop.
class SkinShop : public HomeScreen {
 protected:
  void OpenShop(int coins) {
    // The balance is set before the scene loads, so the labels start from it.
    Global_Variable::Total_Coins(coins);
    Open();
    OpenPanel("Open_SkinPanel");
    shop_ = home_->SkinPanel->GetComponent<SkinController>();
  }
  GameObject& Item(int n) { return Get("SkinPanel/Card/Items/" + std::to_string(n)); }
  // True for the tint of a skin that is not owned. The colour is compared exactly, so a change of
  // that tint in the shop must be made here too.
  bool Grey(int n) {
    return Item(n).child(Children::kItemPicture).GetComponent<Image>()->color() ==
           Vec4(0.5f, 0.5f, 0.5f, 1.f);
  }
  std::string UseLabel(int n) { return Item(n).child(Children::kItemUseLabel).GetComponent<Text>()->text(); }
  void TapItem(int n) { Press("SkinPanel/Card/Items/" + std::to_string(n)); }
  SkinController* shop_ = nullptr;
};

TEST_F(SkinShop, OnAFirstRunSkinZeroIsOwnedAndInUseAndEveryOtherSkinShowsItsPrice) {
  OpenShop(0);
  // Opening the shop writes the ownership of skin 0 itself, since no test code saved it.
  EXPECT_EQ(Prefs::GetInt("Player_0"), 1);
  ASSERT_EQ(shop_->All_Player.size(), Skins().size());
  for (size_t n = 0; n < Skins().size(); ++n) {
    GameObject& item = Item(static_cast<int>(n));
    EXPECT_EQ(item.name(), std::to_string(n));
    const bool owned = n == 0;
    EXPECT_EQ(Grey(static_cast<int>(n)), !owned);
    EXPECT_EQ(item.child(Children::kItemPrice).activeSelf(), !owned) << "price";
    EXPECT_EQ(item.child(Children::kItemUseLabel).activeSelf(), owned) << "use label";
    EXPECT_EQ(item.child(Children::kItemInUseMark).activeSelf(), owned) << "in-use mark";
    if (!owned) {
      EXPECT_EQ(item.child(Children::kItemPrice).GetComponent<Text>()->text(),
                std::to_string(Skins()[n].price));
    }
  }
  EXPECT_EQ(UseLabel(0), "Using");
  EXPECT_EQ(shop_->Player_Image->sprite(), shop_->All_Player_Sprites[0]);
}

TEST_F(SkinShop, TapsBuyWithEnoughCoinsChooseOwnedSkinsAndLogWhenShort) {
  const int price1 = Skins()[1].price, price2 = Skins()[2].price;
  // Guards the set-up: the balance equals the price of skin 1, so it must be too small for skin 2
  // for the first tap to be refused.
  ASSERT_GT(price2, price1);
  OpenShop(price1);
  TapItem(2);
  EXPECT_TRUE(Log::Contains("No Enough Money to Buy Ball No == 2"));
  EXPECT_EQ(Global_Variable::Total_Coins(), price1);
  // A refused purchase must leave the coins, the ownership and the chosen skin as they were.
  EXPECT_NE(Prefs::GetInt("Player_2", 0), 1);
  EXPECT_EQ(Prefs::GetInt("Player", 0), 0);

  TapItem(1);  // exactly the price
  EXPECT_EQ(Global_Variable::Total_Coins(), 0);
  EXPECT_EQ(Prefs::GetInt("Player_1"), 1);
  EXPECT_EQ(Prefs::GetInt("Player"), 1);
  EXPECT_EQ(shop_->current_player, 1);
  EXPECT_FALSE(Grey(1));
  EXPECT_EQ(UseLabel(1), "Using");
  EXPECT_EQ(UseLabel(0), "Use");
  EXPECT_EQ(TextOf("SkinPanel/Card/Coins/CoinText"), "0") << "the purchase refreshes the labels at once";
  EXPECT_EQ(shop_->Player_Image->sprite(), shop_->All_Player_Sprites[1]);

  TapItem(0);  // owned: chosen without cost
  EXPECT_EQ(Prefs::GetInt("Player"), 0);
  EXPECT_EQ(UseLabel(1), "Use");
  EXPECT_EQ(UseLabel(0), "Using");
  // Lets the click of the previous tap run out, so that the playing slot below proves that this
  // tap clicks as well.
  h_.Step(kFps);
  TapItem(0);  // the skin in use: only the click
  EXPECT_TRUE(Slot(1).isPlaying());
  EXPECT_EQ(Prefs::GetInt("Player"), 0);
  EXPECT_EQ(Global_Variable::Total_Coins(), 0);
}

TEST_F(SkinShop, ATapOnNothingOrOnAControlThatIsNoSkinIsIgnoredWithALogLine) {
  OpenShop(100000);
  for (GameObject* selected : {static_cast<GameObject*>(nullptr), &Get("SkinPanel/Card/Close_SkinPanel")}) {
    Log::Clear();
    // Selcet_Player takes the tapped item from the event system's selection, so setting that
    // selection stands in for the tap.
    EventSystem::Current()->SetSelected(selected);
    shop_->Selcet_Player();
    EXPECT_TRUE(Log::Contains("the tap is ignored"));
    EXPECT_EQ(Global_Variable::Total_Coins(), 100000);
    EXPECT_EQ(Prefs::GetInt("Player", 0), 0);
  }
  GameObject& item = Item(3);
  // An item's name is read as its skin number, so renaming a real item is enough to ask for a skin
  // that does not exist.
  item.SetName("99");  // a number past the shop
  EventSystem::Current()->SetSelected(&item);
  Log::Clear();
  shop_->Selcet_Player();
  EXPECT_TRUE(Log::Contains("the tap is ignored"));
  EXPECT_EQ(Global_Variable::Total_Coins(), 100000);
}

TEST_F(SkinShop, FreeCoinsAddFiftyAtOnceAndTheLabelsFollowWhenTheLastCoinLands) {
  OpenShop(10);
  GameObject& burst = Get("SkinPanel/Card/Coins_Animation");
  for (int press = 1; press <= 2; ++press) {
    Press("SkinPanel/Card/WatchVideo");
    EXPECT_EQ(Global_Variable::Total_Coins(), 10 + 50 * press) << "saved at once";
    EXPECT_EQ(shop_->Coins_Animation.get(), &burst);
    EXPECT_TRUE(burst.activeSelf());
    // The label lags by one payment: at the second press the balance is already 110 while the
    // label still shows 60.
    EXPECT_EQ(TextOf("SkinPanel/Card/Coins/CoinText"), std::to_string(10 + 50 * (press - 1)));
    GameObject& last = Get("SkinPanel/Card/Coins_Animation/last");
    // Waits up to ten seconds for the last coin; both labels must be right in the frame where it
    // disappears.
    ASSERT_TRUE(h_.StepUntil([&] { return !last.activeSelf(); }, 10 * kFps));
    EXPECT_EQ(TextOf("SkinPanel/Card/Coins/CoinText"), std::to_string(10 + 50 * press));
    EXPECT_EQ(TextOf("TopBar/Coins/CoinText"), std::to_string(10 + 50 * press));
  }
}

TEST_F(SkinShop, TheBuiltShopCoversEveryItemAndABrokenItemIsLeftOutWithAWarning) {
  OpenShop(0);
  // Each item needs a price and a picture at its own index, so neither list may be shorter than
  // the list of items.
  EXPECT_GE(shop_->Player_Price.size(), shop_->All_Player.size());
  EXPECT_GE(shop_->All_Player_Sprites.size(), shop_->All_Player.size());
  for (const Ref<GameObject>& item : shop_->All_Player) EXPECT_GE(item->childCount(), 4u);

  // A shop whose price list is one short and whose second item lost its children.
  Scene& scene = SceneManager::Active();
  GameObject& panel = scene.CreateObject("BrokenShop");
  SkinController& broken = panel.AddComponent<SkinController>();
  for (int i = 0; i < 3; ++i) {
    GameObject& item = scene.CreateObject("Item", &panel);
    // Item 1 gets two children and the others four, the number an item must have.
    for (int c = 0; c < (i == 1 ? 2 : 4); ++c) scene.CreateObject("Child", &item).AddComponent<Text>();
    broken.All_Player.emplace_back(item);
    broken.All_Player_Sprites.push_back("pic");
  }
  // Prices exist for items 0 and 1, so item 2 is left out although its children are complete; the
  // warning is worded alike for both reasons.
  broken.Player_Price = {0, 10};
  Log::Clear();
  // The component was added to a running scene, so frames must pass before it sets itself up and
  // logs.
  h_.Step(2);
  EXPECT_TRUE(Log::Contains("item 1 needs four children"));
  EXPECT_TRUE(Log::Contains("item 2 needs four children"));
  EXPECT_EQ(broken.All_Player[0]->name(), "0");
  EXPECT_EQ(broken.All_Player[1]->name(), "Item") << "skipped";
  ASSERT_EQ(broken.coin_child_text.size(), 3u) << "lists stay aligned with the skin numbers";
  // The skipped item leaves an empty reference at its index. Dropping the entry instead would
  // shift the labels of all later skins by one.
  EXPECT_FALSE(broken.coin_child_text[1]);
}

}  // namespace
}  // namespace ss::test
