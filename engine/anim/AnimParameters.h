#pragma once
#include <map>
#include <string>
#include <string_view>

namespace ss {

/// An animator's named parameters: floats and bools that game code sets and the animation reads.
class AnimParameters {
 public:
  /// Sets float `name` to `value`, creating it when new.
  void SetFloat(std::string_view name, float value);
  /// Float `name`; 0 when it was never set.
  float GetFloat(std::string_view name) const;
  /// Sets bool `name` to `value`, creating it when new.
  void SetBool(std::string_view name, bool value);
  /// Bool `name`; false when it was never set.
  bool GetBool(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace ss

// Floats and bools live apart: a float and a bool may share a name without touching each other.
