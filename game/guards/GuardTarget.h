#pragma once

namespace ss {

/// Marks the component of the figure the guards watch, chase and shoot: the player's controller carries
/// it, so a guard finds the player without knowing the player's code.
class GuardTarget {
 public:
  virtual ~GuardTarget() = default;
};

}  // namespace ss
