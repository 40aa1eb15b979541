/*
 * Animates panels through their opacity and scale, one step per frame. Both fades scale their step
 * by the frame time and finish on exact end values, and they test the panel again after each wait
 * because it may be destroyed meanwhile.
 */
#include "game/flow/PanelFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameValues.h"

namespace ss {

void SetPanelAlpha(GameObject& panel, float a) {
  if (auto* group = panel.GetComponent<CanvasGroup>()) group->SetAlpha(a);
}

namespace {
void SetPanelScale(GameObject& panel, float s) { panel.transform().SetLocalScale({s, s, 1.f}); }
}  // namespace

float PanelPopScale(float seconds) {
  const float t = std::clamp(seconds / kPanelPopSeconds, 0.f, 1.f);
  // Quadratic ease-out: at 0.075 seconds t is 0.5, out is 0.75 and the scale is 0.975.
  const float out = 1.f - (1.f - t) * (1.f - t);
  return kPanelPopFrom + (1.f - kPanelPopFrom) * out;
}

Sequence FadePanelIn(Ref<GameObject> panel) {
  if (!panel) co_return;
  panel->SetActive(true);
  float a = 0.f, shown = 0.f;
  while (panel && a < 1.f) {
    SetPanelAlpha(*panel, a);
    SetPanelScale(*panel, PanelPopScale(shown));
    // With 0.02-second frames each step adds 0.1, about ten steps in all; the pop ends earlier, at
    // 0.15 seconds.
    a += GameValues::kFadePerSecond * Time::deltaTime();
    shown += Time::deltaTime();
    co_await NextFrame{};
  }
  if (!panel) co_return;
  SetPanelAlpha(*panel, 1.f);
  SetPanelScale(*panel, 1.f);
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
  // Hidden only after the fade, so the panel counts as active until the end.
  panel->SetActive(false);
}

}  // namespace ss
