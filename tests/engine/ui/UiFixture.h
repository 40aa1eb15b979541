#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/core/ObjectPhases.h"

namespace ss::test {

/// A scene with an EventSystem, stepped through the frame loop's phases with a scripted pointer.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Input::Reset();
    Input::SetScreenSize({1080.f, 1920.f});
    SceneManager::Clear();
    SceneManager::Register("Test", [](Scene&) {});
    SceneManager::LoadNow("Test");
    events = &scene().CreateObject("EventSystem").AddComponent<EventSystem>();
  }
  void TearDown() override {
    SceneManager::Clear();
    Input::Reset();
  }
  Scene& scene() { return SceneManager::Active(); }

  /// One frame with the pointer in the given state; the event system runs before Start, as in the loop.
  void Frame(bool down, bool held, bool up, Vec2 at) {
    Input::SetFrameState(down, held, up, at);
    Time::BeginFrame(1.f / 60.f);
    scene().RunFixedUpdate();
    if (EventSystem* current = EventSystem::Current()) current->ProcessPointer();
    RunObjectPhases(scene());
    SceneManager::ApplyPendingLoad();
  }
  void Press(Vec2 at) { Frame(true, true, false, at); }
  void Hold(Vec2 at) { Frame(false, true, false, at); }
  void Release(Vec2 at) { Frame(false, false, true, at); }
  void Idle(Vec2 at = {0.f, 0.f}) { Frame(false, false, false, at); }
  /// Press, one held frame, release, all at `at`.
  void Tap(Vec2 at) {
    Press(at);
    Hold(at);
    Release(at);
  }

  GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
    GameObject& o = scene().CreateObject(name);
    o.AddComponent<Canvas>().SetSortOrder(sortOrder);
    return o;
  }
  /// A child with a UiRect of fixed size whose centre sits `center` reference pixels from the
  /// parent's lower-left corner.
  GameObject& MakeBox(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
    GameObject& o = scene().CreateObject(name, &parent);
    UiRect& r = o.AddComponent<UiRect>();
    r.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    r.SetAnchoredPosition(center);
    r.SetSize(size);
    return o;
  }
  /// A box with an Image and a Button that counts its clicks into `clicks`.
  Button& MakeButton(GameObject& parent, const std::string& name, Vec2 center, Vec2 size, int* clicks) {
    GameObject& o = MakeBox(parent, name, center, size);
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    b.AddSceneListener([clicks] { ++*clicks; });
    return b;
  }

  EventSystem* events = nullptr;
};

}  // namespace ss::test
