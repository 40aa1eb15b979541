#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

/// Whether a stored layout text can be played: it places an object, has a walkable floor and four
/// boundary markers enclosing an arena no larger than kMaxExtent from the origin.
class LayoutCheck {
 public:
  /// Largest distance of a boundary marker from the origin along x or z, units; the largest shipped
  /// arena reaches 96.
  static constexpr float kMaxExtent = 200.f;
  /// Depth of the band above the bottom boundary that stays free of guards, units.
  static constexpr float kGuardFreeBand = 20.f;

  /// What makes `text` unplayable, as a phrase such as "has no walkable floor"; empty when it is
  /// playable. `isTemplate` says whether a line's name places an object. Writes no log line.
  static std::optional<std::string> Fault(std::string_view text,
                                          const std::function<bool(const std::string&)>& isTemplate);
};

}  // namespace ss
