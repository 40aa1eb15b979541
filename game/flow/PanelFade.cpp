#include "game/flow/PanelFade.h"

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameValues.h"

namespace ss {

void SetPanelAlpha(GameObject& panel, float a) {
  if (auto* group = panel.GetComponent<CanvasGroup>()) group->SetAlpha(a);
}

Sequence FadePanelIn(Ref<GameObject> panel) {
  if (!panel) co_return;
  panel->SetActive(true);
  float a = 0.f;
  while (panel && a < 1.f) {
    SetPanelAlpha(*panel, a);
    a += GameValues::kFadePerSecond * Time::deltaTime();
    co_await NextFrame{};
  }
  if (panel) SetPanelAlpha(*panel, 1.f);
}

Sequence FadePanelOut(Ref<GameObject> panel) {
  float a = 1.f;
  while (panel && a > 0.f) {
    SetPanelAlpha(*panel, a);
    a -= GameValues::kFadePerSecond * Time::deltaTime();
    co_await NextFrame{};
  }
  if (!panel) co_return;
  SetPanelAlpha(*panel, 0.f);
  panel->SetActive(false);
}

}  // namespace ss
