#include "engine/ui/UiWalk.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace ss::ui {
namespace {

bool Live(const GameObject& o) { return o.activeInHierarchy() && !o.destroyed(); }

void FindCanvases(GameObject& o, std::vector<Canvas*>& out) {
  if (!Live(o)) return;
  if (Canvas* canvas = o.GetComponent<Canvas>()) {
    if (canvas->enabled()) out.push_back(canvas);
    return;  // nested canvases draw in this one's tree order
  }
  for (Transform* child : o.transform().children()) FindCanvases(child->gameObject(), out);
}

void Walk(GameObject& o, UiNode node, const std::function<bool(const UiNode&)>& visit) {
  node.object = &o;
  for (const CanvasGroup* group : o.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    node.alpha *= group->alpha();
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
  }
  if (!visit(node)) return;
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
  for (GameObject* root : scene.roots()) FindCanvases(*root, canvases);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder() < b->sortOrder(); });
  for (Canvas* canvas : canvases) {
    UiNode node;
    node.frame = CanvasFrame(canvas->gameObject());
    node.sortOrder = canvas->sortOrder();
    Walk(canvas->gameObject(), node, visit);
  }
}

}  // namespace ss::ui
