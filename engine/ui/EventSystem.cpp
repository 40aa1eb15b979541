/*
 * Turns pointer presses and releases into button selection and clicks. ProcessPointer raycasts the
 * UI tree, climbs from the hit object to its button and keeps that button in pressed_ until
 * Release decides whether it was a click. Enabled event systems share one list whose last entry is
 * the current one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiWalk.h"

namespace ss {
namespace {

std::vector<EventSystem*>& Enabled() {
  // Never destroyed: a scene still loaded at exit unregisters here in any teardown order.
  static auto* systems = new std::vector<EventSystem*>;
  return *systems;
}

bool TakesPress(const GameObject& o, Vec2 p, const Rect& rect) {
  const ui::UiParts* parts = ui::UiRegistry::PartsOf(o);
  if (!parts || !rect.Contains(p)) return false;
  for (const UiGraphic* g : parts->graphics)
    if (g->raycastTarget()) return true;
  return false;
}

// A disabled button is passed over in favour of one further up, but a non-interactable one is
// still returned, so it absorbs the press instead of handing it to an enclosing button.
Button* ButtonOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent())
    if (Button* b = o->GetComponent<Button>(); b && b->enabled()) return b;
  return nullptr;
}

}  // namespace

EventSystem::~EventSystem() { std::erase(Enabled(), this); }

EventSystem* EventSystem::Current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void EventSystem::OnEnable() {
  // Erasing first moves a system that is already listed to the back without a duplicate.
  std::erase(Enabled(), this);
  Enabled().push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Enabled(), this);
  if (Button* b = pressed_.get()) b->SetPressed(false);
  pressed_ = nullptr;
}

GameObject* EventSystem::RaycastAt(Vec2 screenPoint) const {
  GameObject* top = nullptr;
  // The walk runs in painter's order, so each later hit overwrites the earlier one and the last is
  // topmost. Returning false skips the node's whole subtree.
  ui::WalkUi(gameObject().scene(), [&](const ui::UiNode& node) {
    if (!node.blocksRaycasts) return false;
    if (TakesPress(*node.object, screenPoint, node.frame.rect)) top = node.object;
    return true;
  });
  return top;
}

bool EventSystem::IsPointerOverUi() const { return RaycastAt(Input::pointerPosition()) != nullptr; }

void EventSystem::ProcessPointer() {
  // Only a press or a release can change a selection or click, so a frame without one walks nothing.
  if (!Input::GetPointerDown() && !Input::GetPointerUp()) return;
  Button* over = ButtonOf(RaycastAt(Input::pointerPosition()));
  // The press is handled before the release, so both arriving in one frame still click.
  if (Input::GetPointerDown()) {
    if (Button* old = pressed_.get()) old->SetPressed(false);
    const bool pressable = over && over->interactable();
    pressed_ = pressable ? over : nullptr;
    selected_ = pressable ? &over->gameObject() : nullptr;
    if (pressable) over->SetPressed(true);
  }
  if (Input::GetPointerUp()) Release(over);
}

void EventSystem::Release(Button* over) {
  Button* pressed = pressed_.get();
  // Cleared before Click runs handlers, so one that disables this system finds no press left to
  // drop.
  pressed_ = nullptr;
  if (!pressed) return;
  // Must be read before SetPressed(false) below ends the press.
  const bool stillPressed = pressed->pressed_;  // false once it was disabled, deactivated or switched off
  pressed->SetPressed(false);
  if (stillPressed && pressed == over) pressed->Click();
}

}  // namespace ss
