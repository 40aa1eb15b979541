/*
 * Turns layout text into entries in stages: text into lines, a line into tokens, tokens into
 * numbers. ReadLine does the actual reading and ParseLine adds only the warning, so a caller that
 * merely tests a text can do so silently. Failures travel as empty optionals, and no state is kept
 * between calls.
 */
#include "game/level/LayoutReader.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"

namespace ss {

// Leading white space stays, and a leading space later becomes an empty first token, that is, an
// empty name. Text of nothing but white space gives an empty string.
std::string LayoutReader::TrimEnd(std::string_view text) {
  const size_t end = text.find_last_not_of(" \t\r\n\v\f");
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

std::vector<std::string> LayoutReader::ObjectLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  bool first = true;
  // The comparison includes the end, so a text that finishes with a line feed yields one last
  // empty line; substr at exactly size() is valid.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!first) lines.push_back(TrimEnd(line));
    first = false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> LayoutReader::Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  size_t start = 0;
  // At least one token is added even for an empty line, which is why callers may take front() or
  // t[0] unchecked.
  for (;;) {
    const size_t space = line.find(' ', start);
    tokens.emplace_back(line.substr(start, space == std::string_view::npos ? line.npos : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return tokens;
}

std::optional<float> LayoutReader::ParseFloat(std::string_view text) {
  float value = 0.f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "1.5x" is refused. The finite test is needed because
  // from_chars also accepts "inf" and "nan".
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> LayoutReader::ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string LayoutReader::FormatFloat(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<LayoutEntry> LayoutReader::ParseLine(std::string_view line, WarningBudget& warnings) {
  auto entry = ReadLine(line);
  if (!entry) {
    const bool ground = Tokens(line).front() == "ground";
    warnings.Warn("the line " + Log::Quote(line) + " needs a name and " + (ground ? "9" : "6") +
                  " decimal numbers separated by single spaces; it is skipped");
  }
  return entry;
}

std::optional<LayoutEntry> LayoutReader::ReadLine(std::string_view line) {
  const std::vector<std::string> t = Tokens(line);
  LayoutEntry e;
  e.name = t[0];
  // Counts the name too: 1 + 9 numbers on a "ground" line, 1 + 6 on others. Tokens beyond that are
  // ignored.
  const size_t needed = e.name == "ground" ? 10 : 7;
  float v[9] = {};
  bool ok = t.size() >= needed;
  for (size_t i = 1; ok && i < needed; ++i) {
    const auto f = ParseFloat(t[i]);
    ok = f.has_value();
    if (ok) v[i - 1] = *f;
  }
  if (!ok) return std::nullopt;
  e.position = {v[0], v[1], v[2]};
  e.euler = {v[3], v[4], v[5]};
  if (needed == 10) e.scale = Vec3(v[6], v[7], v[8]);
  return e;
}

}  // namespace ss
