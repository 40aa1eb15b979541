#pragma once

namespace ss::ui {

/// Engine use: `v` limited to [0, 1]; NaN reads as 0 so bad data never spreads.
inline float Clamp01(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }

}  // namespace ss::ui
