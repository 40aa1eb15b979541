/*
 * Reads the layout text once, gathering a count of placed objects, a floor flag and the marker
 * coordinates. The tests then run in a fixed order and the first one that fails supplies the
 * phrase. Lines that do not parse or name no template are skipped without being a fault.
 */
#include "game/level/LayoutCheck.h"

#include <cmath>
#include <map>

#include "game/level/LayoutReader.h"

namespace ss {

std::optional<std::string> LayoutCheck::Fault(std::string_view text,
                                              const std::function<bool(const std::string&)>& isTemplate) {
  int placed = 0;
  bool floor = false;
  std::map<std::string, float> markers;  // x of the side markers, z of the bottom and top ones
  for (const std::string& line : LayoutReader::ObjectLines(text)) {
    const auto e = LayoutReader::ReadLine(line);
    if (!e || !isTemplate(e->name)) continue;
    ++placed;
    if (e->name == "ground" && e->scale && e->scale->x > 0.f && e->scale->z > 0.f) floor = true;
    // A repeated marker overwrites the earlier one, so its last line counts.
    if (e->name == "boundary_left" || e->name == "boundary_right") markers[e->name] = e->position.x;
    if (e->name == "boundary_down" || e->name == "boundary_top") markers[e->name] = e->position.z;
  }
  if (placed == 0) return "places no object";
  if (!floor) return "has no walkable floor";
  for (const char* name : {"boundary_left", "boundary_right", "boundary_down", "boundary_top"}) {
    const auto it = markers.find(name);
    if (it == markers.end()) return "has no marker \"" + std::string(name) + "\"";
    if (std::abs(it->second) > kMaxExtent)
      return "puts \"" + std::string(name) + "\" at " + LayoutReader::FormatFloat(it->second) +
             ", beyond the largest arena (" + LayoutReader::FormatFloat(kMaxExtent) + " from the origin)";
  }
  // The loop above has proved that all four keys exist, so operator[] adds none. With
  // boundary_down at -30 the top must lie above -10.
  if (markers["boundary_left"] >= markers["boundary_right"] ||
      markers["boundary_down"] + kGuardFreeBand >= markers["boundary_top"])
    return "has boundaries that enclose no arena";
  return std::nullopt;
}

}  // namespace ss
