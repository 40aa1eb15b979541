#pragma once
// The calendar clock (not game time): reminders and daily bonuses are due at a date, not after frames.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

/// Seconds since the Unix epoch from a replaceable source, and the local text form of such a moment.
class WallClock {
 public:
  /// Returns seconds since 1970-01-01 00:00:00 UTC.
  using Source = std::function<int64_t()>;

  /// The current moment in whole seconds since the epoch; from the installed source, else the system.
  static int64_t Now();
  /// Replaces the source (tests use a fake clock); an empty function restores the system clock.
  static void SetSource(Source source);
  /// `moment` as local time, "YYYY-MM-DD HH:MM:SS".
  static std::string FormatLocal(int64_t moment);
  /// The moment that FormatLocal wrote as `text`; nullopt for any other form or an impossible date.
  static std::optional<int64_t> ParseLocal(std::string_view text);
};

}  // namespace ss

// Local time follows the TZ environment variable as the C library reads it. In the hour a daylight-saving
// change repeats, a text names two moments; ParseLocal lets the C library pick one.
