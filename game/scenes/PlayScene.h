#pragma once
#include "engine/core/GameObject.h"

namespace ss {

class GameController;
class PlayFeedback;

/// The tutorial hint's text, in two lines.
inline constexpr const char* kTutorialHint = "Tap the guard to sneak up\nand take it down";
/// Font size of the tutorial hint and the hint panel's size, reference pixels.
inline constexpr float kTutorialHintFontSize = 52.f;
inline constexpr Vec2 kTutorialHintPanelSize{900.f, 220.f};

/// The play scene's interface: HUD, the four panels, the tutorial hint and the loading cover, wired
/// into `controller`, and the red edge of a hit, wired into `feedback`; returns the loading cover.
GameObject& BuildPlayInterface(Scene& scene, GameController& controller, PlayFeedback& feedback);

}  // namespace ss
