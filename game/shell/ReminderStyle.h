#pragma once
#include "engine/core/Math.h"

namespace ss::reminder {

/// Small-icon tint shared by every reminder the game schedules.
inline constexpr Vec4 kTint{0.f, 0.6f, 1.f, 1.f};
/// The scheduler's first built-in small icon.
inline constexpr int kSmallIcon = 0;

}  // namespace ss::reminder
