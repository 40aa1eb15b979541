/*
 * Flattens the UI trees of a scene into one JSON array. A search descends from the scene's roots
 * until it meets a canvas; a second walk then takes over and hands path, frame and alpha down, so
 * an entry is computed from its parent's results.
 */
#include "engine/runtime/UiReport.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runtime/ReportSections.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace ss {
namespace {

// Groups that are switched off are ignored; with a parent alpha of 0.5 and one enabled group at
// 0.4 the result is 0.2. Without a group the parent's alpha passes through unchanged.
float GroupAlpha(const GameObject& o, float parentAlpha) {
  float alpha = parentAlpha;
  for (const CanvasGroup* group : o.GetComponents<CanvasGroup>())
    if (group->enabled()) alpha *= group->alpha();
  return alpha;
}

nlohmann::json Entry(const GameObject& o, const std::string& path, const ui::UiFrame& frame, float alpha) {
  const Text* text = o.GetComponent<Text>();
  const Button* button = o.GetComponent<Button>();
  const Rect& r = frame.rect;
  // The rect's y grows upwards, so its top edge is max.y: on a 960 pixel high screen, max.y = 900
  // gives a top of 60.
  const float top = Input::screenSize().y - r.max.y;
  return {{"name", o.name()},
          {"path", path},
          {"active", o.activeInHierarchy()},
          {"text", text ? nlohmann::json(text->text()) : nlohmann::json(nullptr)},
          {"screen", {r.min.x, top, r.size().x, r.size().y}},
          {"alpha", alpha},
          {"interactable", button ? nlohmann::json(button->interactable()) : nlohmann::json(nullptr)}};
}

void WalkChildren(const GameObject& parent, const std::string& path, const ui::UiFrame& frame, float alpha,
                  nlohmann::json& out) {
  for (size_t i = 0; i < parent.childCount(); ++i) {
    const GameObject& child = parent.child(i);
    if (child.destroyed()) continue;
    const std::string childPath = path + "/" + child.name();
    const ui::UiFrame childFrame = ui::ChildFrame(child, frame);
    const float childAlpha = GroupAlpha(child, alpha);
    // An unnamed object gets no entry, yet its children are still walked and their paths hold an
    // empty step, as in "Menu//Label".
    if (!child.name().empty()) out.push_back(Entry(child, childPath, childFrame, childAlpha));
    WalkChildren(child, childPath, childFrame, childAlpha, out);
  }
}

// Canvases may sit anywhere in the tree (a kept object can carry one); nested ones belong to their parent's.
void FindCanvases(const GameObject& o, nlohmann::json& out) {
  if (o.destroyed()) return;
  if (o.GetComponent<Canvas>()) {
    // The canvas gets no entry itself; it supplies the first path name, the frame and the starting
    // alpha. Returning afterwards keeps a nested canvas from being walked a second time.
    WalkChildren(o, o.name(), ui::CanvasFrame(o), GroupAlpha(o, 1.f), out);
    return;
  }
  for (size_t i = 0; i < o.childCount(); ++i) FindCanvases(o.child(i), out);
}

}  // namespace

nlohmann::json BuildUiReport(const Scene& scene) {
  nlohmann::json out = nlohmann::json::array();
  for (const GameObject* root : scene.roots()) FindCanvases(*root, out);
  return out;
}

void RegisterUiReport() {
  ReportSections::Register("ui", [] {
    const Scene* scene = SceneManager::ActiveOrNull();
    return scene ? BuildUiReport(*scene) : nlohmann::json::array();
  });
}

}  // namespace ss
