#pragma once

namespace ss {

/// A guard's agent settings outside an alert: the template starts with them and the guard controller
/// returns to them when an alert is over. Alert values come from the level's tuning.
struct PatrolSettings {
  /// Walking speed, units/s.
  static constexpr float kSpeed = 1.5f;
  /// Turning speed, degrees/s.
  static constexpr float kAngularSpeed = 100.f;
  /// Acceleration, units/s².
  static constexpr float kAcceleration = 100.f;
};

}  // namespace ss
