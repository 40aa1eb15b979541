/*
 * Holds one process-wide index of UI components, so canvases and the parts of an object are found
 * without searching the object. A shared Registry keeps the canvases in the order they were added
 * and maps each object's address to its UiParts. Adding a group or graphic creates the map entry
 * on demand, and erasing the last one removes it. The state has no lock, so calls from different
 * threads must not overlap.
 */
#include "engine/ui/UiRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphic.h"

namespace ss::ui {
namespace {

struct Registry {
  std::vector<Canvas*> canvases;
  std::unordered_map<const GameObject*, UiParts> parts;
};

Registry& State() {
  // Never destroyed: a scene still loaded at exit unregisters here in any teardown order.
  static Registry* registry = new Registry;
  return *registry;
}

// A component missing from its object's list gets the list's size as index, so it sorts after
// every listed one.
size_t ComponentIndex(const Component& c) {
  const auto& all = c.gameObject().components();
  return static_cast<size_t>(
      std::find_if(all.begin(), all.end(), [&](const auto& owned) { return owned.get() == &c; }) -
      all.begin());
}

// Kept in component order, so two graphics on one object draw as they were added.
template <class T>
void Insert(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) != list.end()) return;
  const size_t index = ComponentIndex(item);
  // Inserts before the first entry with a higher index: with 1 and 4 in the list, a new 3 goes
  // between them. When none is higher, the item is appended.
  const auto at =
      std::find_if(list.begin(), list.end(), [&](T* other) { return ComponentIndex(*other) > index; });
  list.insert(at, &item);
}

template <class T>
void Erase(std::vector<T*> UiParts::*member, T& item) {
  auto& parts = State().parts;
  const auto found = parts.find(&item.gameObject());
  if (found == parts.end()) return;
  std::erase(found->second.*member, &item);
  // Keeping an emptied entry would make PartsOf return empty lists instead of null, and leave the
  // address of an object that may be gone as a key.
  if (found->second.groups.empty() && found->second.graphics.empty()) parts.erase(found);
}

}  // namespace

const std::vector<Canvas*>& UiRegistry::Canvases() { return State().canvases; }

bool UiRegistry::HasCanvas(const GameObject& object) {
  for (const Canvas* c : State().canvases)
    if (&c->gameObject() == &object) return true;
  return false;
}

// The pointer leads into the map. Adding other objects leaves it valid, but removing this object's
// last part destroys what it points to.
const UiParts* UiRegistry::PartsOf(const GameObject& object) {
  const auto& parts = State().parts;
  const auto found = parts.find(&object);
  return found == parts.end() ? nullptr : &found->second;
}

void UiRegistry::Add(Canvas& canvas) {
  auto& list = State().canvases;
  if (std::find(list.begin(), list.end(), &canvas) == list.end()) list.push_back(&canvas);
}

void UiRegistry::Remove(Canvas& canvas) { std::erase(State().canvases, &canvas); }

void UiRegistry::Add(CanvasGroup& group) { Insert(State().parts[&group.gameObject()].groups, group); }

void UiRegistry::Remove(CanvasGroup& group) { Erase(&UiParts::groups, group); }

void UiRegistry::Add(UiGraphic& graphic) { Insert(State().parts[&graphic.gameObject()].graphics, graphic); }

void UiRegistry::Remove(UiGraphic& graphic) { Erase(&UiParts::graphics, graphic); }

}  // namespace ss::ui
