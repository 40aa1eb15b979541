#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

/// Whether a stored layout text can be played: it is no larger than any arena needs, places an object,
/// has a walkable floor and four boundary markers enclosing an arena, and puts nothing beyond kMaxExtent
/// from the origin.
class LayoutCheck {
 public:
  /// Largest distance from the origin of any placed object, boundary marker or floor edge, along any
  /// axis, units; the largest shipped arena reaches 96.
  static constexpr float kMaxExtent = 200.f;
  /// Depth of the band above the bottom boundary that stays free of guards, units.
  static constexpr float kGuardFreeBand = 20.f;
  /// Narrowest floor side an agent can walk on once the walls' clearance is taken off, units.
  static constexpr float kMinFloorSide = 2.f;
  /// Most objects a layout may place; the largest shipped layout places 289.
  static constexpr int kMaxObjects = 2000;
  /// Longest layout text, bytes; the longest shipped one is under 8 KB.
  static constexpr size_t kMaxBytes = 256 * 1024;

  /// What makes `text` unplayable, as a phrase such as "has no walkable floor"; empty when it is
  /// playable. `isTemplate` says whether a line's name places an object. Writes no log line.
  static std::optional<std::string> Fault(std::string_view text,
                                          const std::function<bool(const std::string&)>& isTemplate);
};

}  // namespace ss
