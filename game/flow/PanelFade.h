#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace ss {

/// A shown panel pops in: its scale grows from kPanelPopFrom to 1 over kPanelPopSeconds, easing out.
inline constexpr float kPanelPopFrom = 0.9f;
inline constexpr float kPanelPopSeconds = 0.15f;
/// The pop's scale `seconds` after the panel is shown [limit: clamped to 0..kPanelPopSeconds].
float PanelPopScale(float seconds);
/// Sets the group opacity of `panel` (its CanvasGroup; nothing without one) [limit: 0..1, clamped].
void SetPanelAlpha(GameObject& panel, float a);
/// Shows `panel` and raises its group opacity from 0 by 5 per second, one step per frame, then snaps it
/// to exactly 1 (about 0.2 s), popping its scale in meanwhile. The caller starts it on one of its own
/// components.
Sequence FadePanelIn(Ref<GameObject> panel);
/// Lowers `panel`'s group opacity from 1 by 5 per second, one step per frame, then snaps it to 0 and
/// hides the panel.
Sequence FadePanelOut(Ref<GameObject> panel);

}  // namespace ss
