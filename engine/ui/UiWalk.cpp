/*
 * Walks a scene's UI in drawing order and hands each live object to a visitor with its frame and
 * inherited fade state. WalkUi selects the enabled top-level canvases, sorts them and starts a
 * depth-first Walk at each. Walk takes its node by value, so what a group changes reaches the
 * subtree but not the siblings.
 */
#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRegistry.h"

namespace ss::ui {
namespace {

bool Live(const GameObject& o) { return o.activeInHierarchy() && !o.destroyed(); }

// A canvas below another draws in that one's tree order (or not at all when that one is off).
bool TopLevel(const Canvas& canvas) {
  for (const GameObject* o = canvas.gameObject().parent(); o; o = o->parent())
    if (UiRegistry::HasCanvas(*o)) return false;
  return true;
}

void Walk(GameObject& o, UiNode node, const std::function<bool(const UiNode&)>& visit) {
  node.object = &o;
  if (const UiParts* parts = UiRegistry::PartsOf(o)) {
    // Groups combine: alpha 0.5 on a parent and 0.5 on its child give the child 0.25, and a single
    // non-blocking group turns blocking off for everything below it.
    for (const CanvasGroup* group : parts->groups) {
      node.alpha *= group->alpha();
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
    }
  }
  if (!visit(node)) return;
  // The loop overwrites node.frame, so the parent's frame is set aside; without it the second
  // child would be laid out inside the first.
  const UiFrame parent = node.frame;
  for (Transform* child : o.transform().children()) {
    GameObject& c = child->gameObject();
    if (!Live(c)) continue;
    node.frame = ChildFrame(c, parent);
    Walk(c, node, visit);
  }
}

}  // namespace

void WalkUi(const Scene& scene, const std::function<bool(const UiNode&)>& visit) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : UiRegistry::Canvases()) {
    const GameObject& o = canvas->gameObject();
    if (&o.scene() != &scene || !canvas->enabled() || !Live(o) || !TopLevel(*canvas)) continue;
    canvases.push_back(canvas);
  }
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return ComesBeforeInTree(a->gameObject(), b->gameObject());
  });
  for (Canvas* canvas : canvases) {
    UiNode node;
    node.frame = CanvasFrame(canvas->gameObject());
    node.sortOrder = canvas->sortOrder();
    Walk(canvas->gameObject(), node, visit);
  }
}

}  // namespace ss::ui
