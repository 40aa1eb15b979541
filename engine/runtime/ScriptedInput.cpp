/*
 * Turns pointer scripts into events and back, and moves events between scripts and the running
 * window. ParsePointerScript checks the text and its frame order, which PointerReplay relies on
 * when it feeds events by frame; PointerRecorder writes lines in the same format. ScriptToScreen
 * and ScreenToScript undo each other and are where the origin flips between top-left and
 * bottom-left.
 */
#include "engine/runtime/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace ss {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  // from_chars stops at the first character that does not fit, so "12x" is refused by the end
  // check. For floats it also accepts "inf" and "nan", which ParseLine rules out itself.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::variant<ScriptedPointerEvent, std::string> ParseLine(const std::string& line) {
  std::istringstream words(line);
  std::string frame, kind, x, y, extra;
  if (!(words >> frame >> kind >> x >> y)) return std::string("expected FRAME down|move|up X Y");
  if (words >> extra) return "unexpected \"" + extra + "\" after the coordinates";
  ScriptedPointerEvent e;
  if (!ParseNumber(frame, e.frame) || e.frame < 1)
    return "frame \"" + frame + "\" is not a whole number of at least 1";
  if (kind == "down")
    e.kind = PointerSample::Kind::Down;
  else if (kind == "up")
    e.kind = PointerSample::Kind::Up;
  else if (kind == "move")
    e.kind = PointerSample::Kind::Move;
  else
    return "\"" + kind + "\" is not down, move or up";
  if (!ParseNumber(x, e.position.x) || !ParseNumber(y, e.position.y) || !std::isfinite(e.position.x) ||
      !std::isfinite(e.position.y))
    return "coordinates \"" + x + " " + y + "\" are not numbers";
  return e;
}

const char* KindName(PointerSample::Kind kind) {
  switch (kind) {
    case PointerSample::Kind::Down:
      return "down";
    case PointerSample::Kind::Up:
      return "up";
    case PointerSample::Kind::Move:
      return "move";
  }
  return "move";
}

}  // namespace

std::variant<std::vector<ScriptedPointerEvent>, ScriptError> ParsePointerScript(std::istream& in) {
  std::vector<ScriptedPointerEvent> events;
  std::string line;
  // Blank and comment lines are counted too, so an error names the line as an editor shows it.
  for (int number = 1; std::getline(in, line); ++number) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto parsed = ParseLine(line);
    if (auto* message = std::get_if<std::string>(&parsed)) return ScriptError{number, *message};
    const ScriptedPointerEvent& e = std::get<ScriptedPointerEvent>(parsed);
    // Equal frames are allowed: a press and a release may share one.
    if (!events.empty() && e.frame < events.back().frame)
      return ScriptError{number, "frame " + std::to_string(e.frame) + " comes after frame " +
                                     std::to_string(events.back().frame)};
    events.push_back(e);
  }
  return events;
}

std::string FormatPointerEvent(const ScriptedPointerEvent& event) {
  char xy[64];
  // %g keeps six significant digits, so whole pixels up to 999999 are written exactly.
  std::snprintf(xy, sizeof xy, "%g %g", event.position.x, event.position.y);
  return std::to_string(event.frame) + " " + KindName(event.kind) + " " + xy;
}

Vec2 ScriptToScreen(Vec2 script, Vec2 screen) {
  // With a 540 x 960 script window and a 1080 x 1920 screen, the scale is 2 and (270, 240) becomes
  // (540, 1920 - 480 = 1440).
  const Vec2 scale = screen / kScriptWindow;
  return {script.x * scale.x, screen.y - script.y * scale.y};
}

Vec2 ScreenToScript(Vec2 point, Vec2 screen) {
  const Vec2 scale = kScriptWindow / screen;
  return {point.x * scale.x, (screen.y - point.y) * scale.y};
}

void PointerReplay::TakeFrame(uint64_t frame, Vec2 screen, std::vector<PointerSample>& out) {
  // Each event is passed once. If frame 5 is asked for straight after frame 2, an event of frame 3
  // is skipped and those of frame 5 are fed.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptedPointerEvent& e = events_[next_++];
    if (e.frame == frame) out.push_back({e.kind, ScriptToScreen(e.position, screen)});
  }
}

PointerRecorder::PointerRecorder(const std::filesystem::path& path) : out_(path) {
  if (out_)
    out_ << "# FRAME down|move|up X Y, window pixels of the " << kWindowSize.x << " x " << kWindowSize.y
         << " window, top-left origin\n"
         << std::flush;
}

// Rounding can shift a point in a larger window: x 541 of 2160 becomes 135.25, is written as 135
// and replays at 540.
void PointerRecorder::Write(uint64_t frame, const PointerSample& sample, Vec2 screen) {
  if (!out_) return;
  // Whole pixels of the script window: exact to replay at the same size, and easy to edit by hand.
  const Vec2 p = glm::round(ScreenToScript(sample.position, screen));
  out_ << FormatPointerEvent({frame, sample.kind, p}) << '\n' << std::flush;
}

}  // namespace ss
