#include "game/level/LayoutCheck.h"

#include <cmath>
#include <map>

#include "game/level/LayoutReader.h"

namespace ss {

namespace {

std::string Where(const LayoutEntry& e) {
  return "\"" + e.name + "\" at (" + LayoutReader::FormatFloat(e.position.x) + ", " +
         LayoutReader::FormatFloat(e.position.y) + ", " + LayoutReader::FormatFloat(e.position.z) + ")";
}

std::string Beyond() {
  return "beyond the largest arena (" + LayoutReader::FormatFloat(LayoutCheck::kMaxExtent) +
         " from the origin)";
}

bool Within(float v) { return std::abs(v) <= LayoutCheck::kMaxExtent; }

// A floor whose scale would reach past the arena is refused outright: the navigation mesh cannot be built
// over it. One too narrow to walk on is no floor.
std::optional<std::string> FloorFault(const LayoutEntry& e, bool& walkable) {
  const Vec3 s = *e.scale;
  // However it is turned, the floor reaches no farther than half its diagonal from its centre.
  const float reach = 0.5f * std::hypot(s.x, s.z);
  if (!(s.y > 0.f) || !(s.y <= LayoutCheck::kMaxExtent) || !Within(std::abs(e.position.x) + reach) ||
      !Within(std::abs(e.position.z) + reach))
    return "puts a floor of scale " + LayoutReader::FormatFloat(s.x) + " x " +
           LayoutReader::FormatFloat(s.y) + " x " + LayoutReader::FormatFloat(s.z) + " " + Beyond();
  if (s.x >= LayoutCheck::kMinFloorSide && s.z >= LayoutCheck::kMinFloorSide) walkable = true;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LayoutCheck::Fault(std::string_view text,
                                              const std::function<bool(const std::string&)>& isTemplate) {
  if (text.size() > kMaxBytes)
    return "is " + std::to_string(text.size()) + " bytes long, more than any arena needs (at most " +
           std::to_string(kMaxBytes) + ")";
  int placed = 0;
  bool floor = false;
  std::map<std::string, float> markers;  // x of the side markers, z of the bottom and top ones
  for (const std::string& line : LayoutReader::ObjectLines(text)) {
    const auto e = LayoutReader::ReadLine(line);
    if (!e || !isTemplate(e->name)) continue;
    if (++placed > kMaxObjects)
      return "places more than " + std::to_string(kMaxObjects) + " objects, more than any arena needs";
    if (!Within(e->position.x) || !Within(e->position.y) || !Within(e->position.z))
      return "puts " + Where(*e) + ", " + Beyond();
    if (e->name == "ground" && e->scale)
      if (auto fault = FloorFault(*e, floor)) return fault;
    if (e->name == "boundary_left" || e->name == "boundary_right") markers[e->name] = e->position.x;
    if (e->name == "boundary_down" || e->name == "boundary_top") markers[e->name] = e->position.z;
  }
  if (placed == 0) return "places no object";
  if (!floor) return "has no walkable floor";
  for (const char* name : {"boundary_left", "boundary_right", "boundary_down", "boundary_top"})
    if (!markers.contains(name)) return "has no marker \"" + std::string(name) + "\"";
  if (markers["boundary_left"] >= markers["boundary_right"] ||
      markers["boundary_down"] + kGuardFreeBand >= markers["boundary_top"])
    return "has boundaries that enclose no arena";
  return std::nullopt;
}

}  // namespace ss
