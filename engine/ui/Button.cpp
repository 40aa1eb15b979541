#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace ss {
namespace {

constexpr Vec4 kNormalTint{1.f};
constexpr Vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.f};
constexpr Vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

}  // namespace

void Button::SetInteractable(bool interactable) {
  interactable_ = interactable;
  SetPressed(pressed_);  // a switched-off button lets go of its press
}

Image* Button::targetGraphic() const {
  if (Image* set = targetGraphic_.get()) return set;
  return gameObject().GetComponent<Image>();
}

void Button::SetTargetGraphic(Image* image) {
  if (Image* old = targetGraphic()) old->tint_ = kNormalTint;
  targetGraphic_ = image;
  RefreshTint();
}

void Button::AddSceneListener(std::function<void()> handler) {
  sceneListeners_.push_back(std::move(handler));
}

int Button::AddListener(std::function<void()> handler) {
  codeListeners_.emplace_back(nextListenerId_, std::move(handler));
  return nextListenerId_++;
}

void Button::RemoveListener(int id) {
  std::erase_if(codeListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Button::RemoveAllListeners() { codeListeners_.clear(); }

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // Copies, so that a handler may add, remove or destroy without pulling the list from under the loop.
  const auto scene = sceneListeners_;
  const auto code = codeListeners_;
  for (const auto& handler : scene)
    if (handler) handler();
  for (const auto& [id, handler] : code)
    if (handler) handler();
}

void Button::OnDisable() { SetPressed(false); }

void Button::SetPressed(bool pressed) {
  pressed_ = pressed && interactable_;
  RefreshTint();
  if (sunk_ == pressed_) return;
  sunk_ = pressed_;
  // A press sinks what the button holds (its label, its icon); its own rect stays where the press
  // is tested.
  const Vec2 shift{0.f, sunk_ ? -kPressDepth : kPressDepth};
  for (size_t k = 0; k < gameObject().childCount(); ++k)
    if (UiRect* r = gameObject().child(k).GetComponent<UiRect>())
      r->SetAnchoredPosition(r->anchoredPosition() + shift);
}

void Button::RefreshTint() const {
  Image* target = targetGraphic();
  if (!target) return;
  target->tint_ = !interactable_ ? kDisabledTint : pressed_ ? kPressedTint : kNormalTint;
}

}  // namespace ss
