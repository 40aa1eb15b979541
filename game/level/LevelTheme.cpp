/*
 * Picks a colour and texture set from the title line of a layout and applies it to the placed
 * pieces. ForLayout matches the first word in parentheses against a fixed table, after Kin maps
 * related words onto a table name. Paint then goes through the level's direct children and selects
 * them by name, so it depends on the names given at placement.
 */
#include "game/level/LevelTheme.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace ss {
namespace {

// The last entry doubles as the default that ForLayout returns, so the courtyard has to stay at
// the end.
const std::array<LevelTheme, 5>& Themes() {
  static const std::array<LevelTheme, 5> themes{{
      {"warehouse", {0.56f, 0.57f, 0.6f, 1.f}, "tiles", 3.f, {0.55f, 0.6f, 0.7f, 1.f}, "bricks", 2.f},
      {"offices", {0.45f, 0.52f, 0.64f, 1.f}, "carpet", 1.f, {0.88f, 0.85f, 0.78f, 1.f}, "", 2.f},
      {"maze", {0.66f, 0.61f, 0.52f, 1.f}, "pavers", 1.5f, {0.3f, 0.58f, 0.3f, 1.f}, "leaves", 1.5f},
      {"docks", {0.62f, 0.46f, 0.32f, 1.f}, "planks", 3.f, {0.42f, 0.52f, 0.62f, 1.f}, "tiles", 2.f},
      {"courtyard", {0.74f, 0.69f, 0.6f, 1.f}, "pavers", 2.f, {0.82f, 0.7f, 0.55f, 1.f}, "bricks", 2.f},
  }};
  return themes;
}

// Kinds of place in the layouts that look like one of the five.
std::string_view Kin(std::string_view word) {
  if (word == "stockroom" || word == "hall") return "warehouse";
  if (word == "compound") return "courtyard";
  return word;
}

void Surface(GameObject& piece, Vec4 color, const std::string& texture, Vec2 repeats) {
  if (piece.childCount() == 0) return;
  auto* renderer = piece.child(0).GetComponent<MeshRenderer>();
  if (!renderer) return;
  renderer->material.color = color;
  renderer->material.texture = texture;
  renderer->material.textureScale = repeats;
}

}  // namespace

LevelTheme LevelTheme::ForLayout(std::string_view text) {
  const std::string_view title = text.substr(0, text.find('\n'));
  const size_t open = title.find('(');
  if (open != std::string_view::npos) {
    std::string_view words = title.substr(open + 1);
    // "(hall, north)" gives "hall", which Kin turns into "warehouse". Without a comma or closing
    // parenthesis the rest of the title is compared. The match is case-sensitive.
    const size_t end = words.find_first_of(",)");
    const std::string_view first = Kin(words.substr(0, end));
    for (const LevelTheme& t : Themes())
      if (t.name == first) return t;
  }
  return Themes().back();
}

void LevelTheme::Paint(GameObject& level) const {
  for (size_t k = 0; k < level.childCount(); ++k) {
    GameObject& piece = level.child(k);
    const std::string& name = piece.name();
    // Walls and pillars take their size from child 0, while the ground takes it from the piece
    // itself, where the layout's scale is set.
    const Vec3 size = piece.childCount() > 0 ? piece.child(0).transform().localScale() : Vec3(1.f);
    if (name == "ground") {
      const Vec3 area = piece.transform().localScale();
      // Dividing by the tile size keeps the pattern equally large on any floor: 30 by 60 with a
      // tile of 3 repeats 10 by 20 times.
      Surface(piece, floorColor, floorTexture, Vec2(area.x, area.z) / floorTile);
    } else if (name.rfind("Wall_", 0) == 0 || name == "Pillar") {
      Surface(piece, wallColor, wallTexture, Vec2(size.x, size.y) / wallTile);
    }
  }
}

}  // namespace ss
