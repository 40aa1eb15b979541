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

// Sibling indices from the scene root down: compared lexicographically they give tree order.
std::vector<size_t> TreePath(const Scene& scene, const GameObject& o) {
  std::vector<size_t> path;
  const GameObject* at = &o;
  for (; at->parent(); at = at->parent()) path.push_back(at->transform().GetSiblingIndex());
  const auto& roots = scene.roots();
  path.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), at) - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}

void Walk(GameObject& o, UiNode node, const std::function<bool(const UiNode&)>& visit) {
  node.object = &o;
  if (const UiParts* parts = UiRegistry::PartsOf(o)) {
    for (const CanvasGroup* group : parts->groups) {
      node.alpha *= group->alpha();
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
    }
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
  struct Entry {
    Canvas* canvas;
    std::vector<size_t> path;
  };
  std::vector<Entry> canvases;
  for (Canvas* canvas : UiRegistry::Canvases()) {
    const GameObject& o = canvas->gameObject();
    if (&o.scene() != &scene || !canvas->enabled() || !Live(o) || !TopLevel(*canvas)) continue;
    canvases.push_back({canvas, TreePath(scene, o)});
  }
  std::sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
    if (a.canvas->sortOrder() != b.canvas->sortOrder()) return a.canvas->sortOrder() < b.canvas->sortOrder();
    return a.path < b.path;
  });
  for (const Entry& e : canvases) {
    UiNode node;
    node.frame = CanvasFrame(e.canvas->gameObject());
    node.sortOrder = e.canvas->sortOrder();
    Walk(e.canvas->gameObject(), node, visit);
  }
}

}  // namespace ss::ui
