/*
 * Follows scripted pointer input from text to a button click. Lines are parsed into events,
 * PointerReplay hands them out by frame number as samples in window coordinates, and the engine
 * feeds those to the UI. Script points count from the top left of a 540 x 960 page, while window
 * points count from the bottom left, so the mapping both scales and flips.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace ss {
namespace {

TEST(ScriptedInput, ScriptPointsMapToAnyWindowWithTheOriginFlippedAndBack) {
  struct Case {
    Vec2 screen;
    Vec2 script;
    Vec2 window;
  };
  // At 1080 x 1920 the scale is 2: script (100, 200) becomes x = 200 and y = 1920 - 400 = 1520.
  for (const Case c : {Case{{540, 960}, {0, 0}, {0, 960}}, Case{{540, 960}, {270, 900}, {270, 60}},
                       Case{{1080, 1920}, {100, 200}, {200, 1520}}}) {
    EXPECT_EQ(ScriptToScreen(c.script, c.screen), c.window);
    EXPECT_EQ(ScreenToScript(c.window, c.screen), c.script);
  }
}

TEST(ScriptedInput, ParsedLinesFormatBackAndFeedOnlyInTheirOwnFrame) {
  // The header, the blank line and the trailing comment give no events, which leaves three.
  std::istringstream in("# header\n\n3 down 10.5 20   # press\n3 up 10.5 20\n7 move 1 2\n");
  auto parsed = ParsePointerScript(in);
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptedPointerEvent>>(parsed));
  const auto events = std::get<std::vector<ScriptedPointerEvent>>(parsed);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(FormatPointerEvent(events[0]), "3 down 10.5 20");
  EXPECT_EQ(FormatPointerEvent(events[2]), "7 move 1 2");

  PointerReplay replay(events);
  std::vector<PointerSample> out;
  // TakeFrame adds to the vector it is given, which is why it is cleared before the last call.
  replay.TakeFrame(2, kScriptWindow, out);
  EXPECT_TRUE(out.empty());
  replay.TakeFrame(3, kScriptWindow, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, PointerSample::Kind::Down);
  // Flipped in a window 960 high: 960 - 20 = 940.
  EXPECT_EQ(out[0].position, Vec2(10.5f, 940.f));
  out.clear();
  replay.TakeFrame(8, kScriptWindow, out);  // frame 7 was never stepped: its move is dropped
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(replay.done());
}

TEST(ScriptedInput, AReplayedPressAndReleaseInOneFrameClicksTheButtonUnderIt) {
  EngineOptions options;
  options.inMemoryPrefs = true;
  Engine engine(options);
  int clicks = 0;
  // Scene registrations are shared by the whole process. The builder below holds a reference to
  // the local clicks, so it must also be gone before this test returns.
  SceneManager::Clear();
  SceneManager::Register("Replay", [&](Scene& scene) {
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& b = scene.CreateObject("Button", &canvas);
    UiRect& r = b.AddComponent<UiRect>();
    r.SetAnchors({0, 1}, {0, 1});  // top-left corner, 200 x 200 reference pixels
    r.SetPivot({0, 1});
    r.SetSize({200, 200});
    b.AddComponent<Image>();
    b.AddComponent<Button>().AddListener([&] { ++clicks; });
  });
  ASSERT_TRUE(engine.LoadScene("Replay"));
  engine.SetReplay({{2, PointerSample::Kind::Down, {50, 50}},
                    {2, PointerSample::Kind::Up, {50, 50}},
                    {4, PointerSample::Kind::Down, {300, 500}},
                    {4, PointerSample::Kind::Up, {300, 500}}});
  // Five steps reach frame 4, where the second press and release are due.
  engine.StepFrames(5);
  EXPECT_EQ(clicks, 1) << "the press at the top-left corner clicks, the one in the middle does not";
  SceneManager::Clear();
}

}  // namespace
}  // namespace ss
