#pragma once
#include "engine/core/Math.h"

namespace ss {

/// Time left below which an effect counts as over, seconds: frame steps summed in floats fall a hair short.
inline constexpr float kEffectTimeSlack = 1e-5f;

/// A push that dies away: `amplitude` units at first, nothing after `seconds`.
struct ShakeLook {
  float seconds;
  float amplitude;
};

/// A colour laid over something that fades out over `seconds` (alpha is the starting strength).
struct FadeLook {
  float seconds;
  Vec4 color;
};

/// What the player sees when something happens in play, one row per event. The play feedback starts
/// these; the rules of play never read them.
struct FeedbackEffects {
  // A kill: the guard flashes, a burst rises above the figures, the view jolts (and the coins sound plays).
  static constexpr FadeLook kKillFlash{0.15f, {1.f, 1.f, 1.f, 1.f}};
  static constexpr float kKillBurstHeight = 1.7f;  // above the guard's feet, units
  static constexpr ShakeLook kKillCameraShake{0.25f, 0.35f};

  // A bullet hit: the screen's edge glows red and fades, the health bar shakes.
  static constexpr FadeLook kHitVignette{0.6f, {0.95f, 0.05f, 0.05f, 0.75f}};
  static constexpr ShakeLook kHitBarShake{0.35f, 0.15f};
};

}  // namespace ss
