/*
 * Drives an EventSystem with pointer frames on a canvas that has two buttons, and checks clicks,
 * selection and which graphic is hit. A press picks the topmost target and sets the selection; the
 * click comes only at the release, if the same button is still under the pointer and able to take
 * it. Much of the file is about what may happen in between: moving away, switching off, hiding or
 * destroying the button. The last test calls Button::Click directly and covers the order and
 * removal of listeners.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace ss::test {
namespace {

// Reference resolution equals the screen in these tests, so reference pixels are window pixels.
class EventSystemInput : public UiFixture {
 protected:
  // The buttons do not overlap: Play covers x 200 to 400 and Other 700 to 900, both at y 250 to
  // 350. kEmpty is far above them, so a press there hits nothing unless a test adds something.
  void SetUp() override {
    UiFixture::SetUp();
    canvas = &MakeCanvas("Canvas");
    play = &MakeButton(*canvas, "Play", kPlayAt, {200.f, 100.f}, &playClicks);
    other = &MakeButton(*canvas, "Other", kOtherAt, {200.f, 100.f}, &otherClicks);
  }
  static constexpr Vec2 kPlayAt{300.f, 300.f};
  static constexpr Vec2 kOtherAt{800.f, 300.f};
  static constexpr Vec2 kEmpty{540.f, 1500.f};

  GameObject* canvas = nullptr;
  Button* play = nullptr;
  Button* other = nullptr;
  int playClicks = 0;
  int otherClicks = 0;
};

TEST_F(EventSystemInput, PressAndReleaseOnAButtonClicksItOnceAndSelectsIt) {
  Press(kPlayAt);
  EXPECT_EQ(playClicks, 0) << "the click waits for the release";
  EXPECT_EQ(events->currentSelectedGameObject(), &play->gameObject());
  EXPECT_TRUE(events->IsPointerOverUi());
  // A small move that stays on the button must not cancel the click.
  Hold(kPlayAt + Vec2{5.f, 5.f});
  Release(kPlayAt + Vec2{5.f, 5.f});
  EXPECT_EQ(playClicks, 1);
  // Frames without a press or release must not repeat the click.
  Idle(kPlayAt);
  Idle(kPlayAt);
  EXPECT_EQ(playClicks, 1);
  EXPECT_EQ(otherClicks, 0);
  EXPECT_EQ(events->currentSelectedGameObject(), &play->gameObject()) << "the selection outlives the click";
}

TEST_F(EventSystemInput, APressSinksTheButtonsContentsUntilItIsLetGoEvenBySwitchingOff) {
  UiRect& label = *MakeBox(play->gameObject(), "Label", {100.f, 50.f}, {180.f, 60.f}).GetComponent<UiRect>();
  // The resting position is read once before the loop, so any sinking left over from one round
  // shows up in the next.
  const Vec2 rest = label.anchoredPosition();
  for (const char* letGo : {"release", "deactivate", "switch off"}) {
    Press(kPlayAt);
    // Y grows upwards here, so sinking subtracts from it.
    EXPECT_EQ(label.anchoredPosition(), rest - Vec2(0.f, Button::kPressDepth)) << letGo;
    EXPECT_EQ(play->gameObject().GetComponent<UiRect>()->ScreenRect().center(), kPlayAt)
        << "the button's rect stays";
    if (std::string(letGo) == "release") {
      Release(kPlayAt);
    } else if (std::string(letGo) == "deactivate") {
      // Off and on again without a release: the button must forget the press when it is hidden, or
      // its contents would come back still sunk.
      play->gameObject().SetActive(false);
      play->gameObject().SetActive(true);
    } else {
      play->SetInteractable(false);
      play->SetInteractable(true);
    }
    EXPECT_EQ(label.anchoredPosition(), rest) << letGo;
    Idle(kEmpty);
  }
}

TEST_F(EventSystemInput, PressAndReleaseInOneFrameIsAClick) {
  // Both edges arrive together, so the press has to be handled before the release for the release
  // to find a pressed button.
  Frame(true, false, true, kPlayAt);
  EXPECT_EQ(playClicks, 1);
}

TEST_F(EventSystemInput, ReleaseAwayFromThePressedButtonDoesNotClick) {
  struct Case {
    const char* where;
    Vec2 at;
  };
  // The second case also shows that Other, which is under the pointer at the release, gets no
  // click from a press that began on Play.
  for (const Case& c : {Case{"empty space", kEmpty}, Case{"another button", kOtherAt}}) {
    Press(kPlayAt);
    Hold(c.at);
    Release(c.at);
    EXPECT_EQ(playClicks, 0) << c.where;
    EXPECT_EQ(otherClicks, 0) << c.where << ": a release alone clicks nothing";
  }
  Press(kEmpty);
  Release(kPlayAt);
  EXPECT_EQ(playClicks, 0) << "a press that began off the button";
}

TEST_F(EventSystemInput, PressOnEmptySpaceClearsTheSelection) {
  Tap(kPlayAt);
  ASSERT_EQ(events->currentSelectedGameObject(), &play->gameObject());
  Press(kEmpty);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_FALSE(events->IsPointerOverUi());
  // Code can select an object without any press.
  events->SetSelected(&other->gameObject());
  EXPECT_EQ(events->currentSelectedGameObject(), &other->gameObject());
}

TEST_F(EventSystemInput, PanelImageBlocksThePressWithoutSelectingAndButtonsOnItStillWork) {
  // The panel spans x 140 to 940 and y 1100 to 1700. Children are placed from its lower left
  // corner, so (400, 300) puts the button at (540, 1400) on screen.
  GameObject& panel = MakeBox(*canvas, "Panel", {540.f, 1400.f}, {800.f, 600.f});
  panel.AddComponent<Image>();
  int onPanelClicks = 0;
  MakeButton(panel, "OnPanel", {400.f, 300.f}, {100.f, 100.f}, &onPanelClicks);  // centre of the panel
  Tap(kPlayAt);
  // On the panel but off its button. The tap before it selected Play, so the null selection below
  // shows that a blocked press also clears the old one.
  Tap({300.f, 1600.f});
  EXPECT_TRUE(events->IsPointerOverUi());
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  // The one click is the first tap on Play.
  EXPECT_EQ(playClicks + onPanelClicks, 1);
  Tap({540.f, 1400.f});
  EXPECT_EQ(onPanelClicks, 1) << "the button is drawn over the panel, so it is hit first";
}

TEST_F(EventSystemInput, PressesPassThroughNonTargetsAndNonBlockingGroups) {
  // Covers the whole screen and comes after both buttons in the tree, so it lies over them.
  GameObject& cover = MakeBox(*canvas, "Cover", {540.f, 960.f}, {1080.f, 1920.f});
  Image& coverImage = cover.AddComponent<Image>();
  CanvasGroup& group = cover.AddComponent<CanvasGroup>();

  Press(kPlayAt);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "an opaque cover takes the press";
  EXPECT_TRUE(events->IsPointerOverUi());
  Release(kPlayAt);
  group.SetAlpha(0.f);
  Press(kPlayAt);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr) << "a transparent cover still blocks";
  Release(kPlayAt);

  // Each of the three ways to let a press through is tried with the others undone, so no click can
  // be owed to an earlier setting.
  group.SetBlocksRaycasts(false);
  Tap(kPlayAt);
  EXPECT_EQ(playClicks, 1);
  group.SetBlocksRaycasts(true);
  coverImage.SetRaycastTarget(false);
  Tap(kPlayAt);
  EXPECT_EQ(playClicks, 2);
  coverImage.SetRaycastTarget(true);
  // With the group off, only the image's own state can decide.
  group.SetEnabled(false);
  coverImage.SetEnabled(false);
  Tap(kPlayAt);
  EXPECT_EQ(playClicks, 3) << "a disabled image takes no press";
}

TEST_F(EventSystemInput, PressOnAButtonsChildGraphicCountsForTheButton) {
  // (100, 50) is the middle of the 200 x 100 button, so icon and label both lie under kPlayAt.
  GameObject& icon = MakeBox(play->gameObject(), "Icon", {100.f, 50.f}, {40.f, 40.f});
  icon.AddComponent<Image>();
  Text& label = MakeBox(play->gameObject(), "Label", {100.f, 50.f}, {200.f, 100.f}).AddComponent<Text>();
  label.SetRaycastTarget(true);
  Tap(kPlayAt);
  EXPECT_EQ(playClicks, 1);
  // The raycast names the graphic itself; finding the button above it in the tree is a separate
  // step.
  EXPECT_EQ(events->RaycastAt(kPlayAt), &label.gameObject()) << "the last drawn target is the one hit";
}

TEST_F(EventSystemInput, NonInteractableButtonTakesNoClickAndShowsDimmed) {
  play->SetInteractable(false);
  Tap(kPlayAt);
  // Calling Click from code must respect the switch as well, not only presses.
  play->Click();
  EXPECT_EQ(playClicks, 0);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_TRUE(events->IsPointerOverUi()) << "it still covers what is behind it";
  Image& image = *play->gameObject().GetComponent<Image>();
  EXPECT_LT(image.drawColor().a, 1.f);
  // The tint goes into drawColor alone. Were it written to color, dimming would build up and the
  // set colour would be lost.
  EXPECT_EQ(image.color(), Vec4(1.f)) << "the set colour reads back unchanged";

  play->SetInteractable(true);
  EXPECT_EQ(image.drawColor(), Vec4(1.f));
  Tap(kPlayAt);
  EXPECT_EQ(playClicks, 1);

  Press(kPlayAt);
  EXPECT_LT(image.drawColor().r, 1.f) << "pressed tint";
  // The button is checked again at the release; having accepted the press is not enough.
  play->SetInteractable(false);
  Release(kPlayAt);
  EXPECT_EQ(playClicks, 1) << "switched off between press and release";
}

TEST_F(EventSystemInput, InactiveObjectsTakeNoInput) {
  GameObject& panel = scene().CreateObject("Panel", canvas);
  int hiddenClicks = 0;
  // Placed at kEmpty, where nothing else could take the tap.
  Button& hidden = MakeButton(panel, "Hidden", {540.f, 1500.f}, {200.f, 100.f}, &hiddenClicks);
  panel.SetActive(false);
  Tap(kEmpty);
  hidden.Click();
  EXPECT_EQ(hiddenClicks, 0);
  EXPECT_FALSE(events->IsPointerOverUi());

  panel.SetActive(true);
  Tap(kEmpty);
  EXPECT_EQ(hiddenClicks, 1);

  Press(kEmpty);
  hidden.gameObject().SetActive(false);
  // The button is active again by the time of the release, so a check of its state at that moment
  // alone would still let the click through.
  hidden.gameObject().SetActive(true);
  Release(kEmpty);
  EXPECT_EQ(hiddenClicks, 1) << "deactivation drops the press in progress";

  canvas->SetActive(false);
  Tap(kPlayAt);
  EXPECT_EQ(playClicks, 0) << "a whole inactive canvas";
}

TEST_F(EventSystemInput, TopmostTargetIsFromTheHighestSortOrderThenLaterInTreeOrder) {
  int underClicks = 0, overClicks = 0, laterClicks = 0;
  GameObject& high = MakeCanvas("High", 10);
  // Made after Play in the same canvas and at the same place, so it is drawn later and wins.
  MakeButton(*canvas, "LaterSibling", kPlayAt, {50.f, 50.f}, &laterClicks);
  Tap(kPlayAt);
  EXPECT_EQ(laterClicks, 1);
  EXPECT_EQ(playClicks, 0);

  // Created after the low canvas's buttons but in a canvas that sorts above; and one sorting below.
  MakeButton(high, "Over", kPlayAt, {50.f, 50.f}, &overClicks);
  // This canvas is the newest of all but sorts at -1, so being created last must not put it on
  // top.
  GameObject& low = MakeCanvas("Low", -1);
  MakeButton(low, "Under", kPlayAt, {50.f, 50.f}, &underClicks);
  Tap(kPlayAt);
  EXPECT_EQ(overClicks, 1);
  // The 1 is the LaterSibling click from the first tap; the second tap reached only Over.
  EXPECT_EQ(laterClicks + underClicks + playClicks, 1);
}

TEST_F(EventSystemInput, DestroyedButtonBetweenPressAndReleaseIsSafelyForgotten) {
  Press(kPlayAt);
  // The event system remembers the pressed and selected object across frames and must drop both
  // here, or the next frames would use an object that is gone.
  scene().Destroy(play->gameObject());
  Hold(kPlayAt);
  Release(kPlayAt);
  EXPECT_EQ(playClicks, 0);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(EventSystemInput, CurrentIsTheLastEnabledEventSystem) {
  EXPECT_EQ(EventSystem::Current(), events);
  EventSystem& second = scene().CreateObject("Second").AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::Current(), &second);
  // Switching the newest system off brings the earlier one back, and switching it on makes it
  // current again. Destroying it has the same effect as switching it off.
  second.SetEnabled(false);
  EXPECT_EQ(EventSystem::Current(), events);
  second.SetEnabled(true);
  scene().Destroy(second.gameObject());
  Idle();
  EXPECT_EQ(EventSystem::Current(), events);
  events->gameObject().SetActive(false);
  // With no enabled system left there is no current one, so callers have to expect null.
  EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST(ButtonListeners, RemoveAllListenersKeepsTheSceneHandlersAndClickRunsSceneHandlersFirst) {
  Scene scene("Buttons");
  Button& button = scene.CreateObject("Button").AddComponent<Button>();
  std::vector<std::string> calls;
  button.AddListener([&] { calls.push_back("code 1"); });
  button.AddSceneListener([&] { calls.push_back("scene"); });
  // This listener empties the list while Click is going through it. "code 3" still runs, so Click
  // must not walk the list that is being changed.
  const int second = button.AddListener([&] {
    calls.push_back("code 2");
    button.RemoveAllListeners();
  });
  const int third = button.AddListener([&] { calls.push_back("code 3"); });
  // The numbers are what RemoveListener goes by, so two listeners may not share one.
  EXPECT_NE(second, third);

  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "code 1", "code 2", "code 3"}))
      << "a removal during the click takes effect at the next one";
  calls.clear();
  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));

  calls.clear();
  const int again = button.AddListener([&] { calls.push_back("again"); });
  button.AddListener([&] { calls.push_back("kept"); });
  // Takes out only the listener with this number; "kept", added after it, stays.
  button.RemoveListener(again);
  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "kept"}));
}

}  // namespace
}  // namespace ss::test
