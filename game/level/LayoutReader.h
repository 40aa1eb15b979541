#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WarningBudget.h"

namespace ss {

/// One object line of a level layout: template name, world position, Euler rotation in degrees and,
/// on "ground" lines, the local scale.
struct LayoutEntry {
  std::string name;
  Vec3 position{0.f};
  Vec3 euler{0.f};
  std::optional<Vec3> scale;
};

/// Reads level layout texts: line feeds between lines, the first line ignored, tokens split at single
/// spaces after trailing white space is removed.
class LayoutReader {
 public:
  /// The text with trailing white space (spaces, tabs, carriage returns, line feeds) removed.
  static std::string TrimEnd(std::string_view text);
  /// The lines of `text` from the second on, each trimmed at its end.
  static std::vector<std::string> ObjectLines(std::string_view text);
  /// Splits `line` at every single space (two spaces give an empty token).
  static std::vector<std::string> Tokens(std::string_view line);
  /// The entry of one object line; empty, with a warning through `warnings`, when a number does not
  /// parse or tokens are missing. A line is read in full even when its name matches no template.
  static std::optional<LayoutEntry> ParseLine(std::string_view line, WarningBudget& warnings);
  /// As ParseLine, without a log line.
  static std::optional<LayoutEntry> ReadLine(std::string_view line);
  /// A decimal number as the saved state writes it; empty when `text` is not one.
  static std::optional<float> ParseFloat(std::string_view text);
  /// A whole number; empty when `text` is not one.
  static std::optional<int> ParseInt(std::string_view text);
  /// The shortest text that reads back as exactly `value`.
  static std::string FormatFloat(float value);
};

}  // namespace ss
