#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace ss {

/// The look of a level's floor and walls, chosen by the kind of place its layout names: the first word
/// in parentheses on the layout's title line ("Level 6 - Container Quay (docks)"). Only looks; the
/// pieces' shapes and colliders stay as their templates make them.
struct LevelTheme {
  std::string name;  // "warehouse", "offices", "maze", "docks" or "courtyard"
  Vec4 floorColor{1.f};
  std::string floorTexture;  // a built-in surface pattern
  float floorTile = 2.f;     // units per repeat of the floor's pattern
  Vec4 wallColor{1.f};
  std::string wallTexture;  // empty: plain walls
  float wallTile = 2.f;     // units per repeat of the walls' pattern

  /// The theme of `layoutText` by its title line; the courtyard for a title that names no known place.
  static LevelTheme ForLayout(std::string_view layoutText);
  /// Lays the theme over the placed pieces under `level`: the ground and every wall and pillar.
  void Paint(GameObject& level) const;
};

}  // namespace ss
