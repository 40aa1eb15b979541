#include "game/flow/PanelFade.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace ss {
namespace {

constexpr float kFadeRate = 5.f;  // opacity per second

}  // namespace

void SetPanelAlpha(GameObject& panel, float a) {
  if (auto* group = panel.GetComponent<CanvasGroup>()) group->SetAlpha(a);
}

Sequence FadePanelIn(Ref<GameObject> panel) {
  if (!panel) co_return;
  panel->SetActive(true);
  float a = 0.f;
  while (panel && a < 1.f) {
    SetPanelAlpha(*panel, a);
    a += kFadeRate * Time::deltaTime();
    co_await NextFrame{};
  }
  if (panel) SetPanelAlpha(*panel, 1.f);
}

Sequence FadePanelOut(Ref<GameObject> panel) {
  float a = 1.f;
  while (panel && a > 0.f) {
    SetPanelAlpha(*panel, a);
    a -= kFadeRate * Time::deltaTime();
    co_await NextFrame{};
  }
  if (!panel) co_return;
  SetPanelAlpha(*panel, 0.f);
  panel->SetActive(false);
}

}  // namespace ss
