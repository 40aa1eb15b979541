#pragma once
#include <memory>
#include <vector>

#include "engine/core/Template.h"

namespace ss {

/// The level pieces a layout can name, in the generator's four groups.
struct LevelPieces {
  std::vector<std::shared_ptr<const Template>> Obstacles;  // walls of several lengths, pillars
  std::vector<std::shared_ptr<const Template>> Box_G;      // green crates
  std::vector<std::shared_ptr<const Template>> Box_Y;      // yellow crates
  std::vector<std::shared_ptr<const Template>> Others;     // ground, boundary markers, decorations

  /// The game's pieces: every solid one carries a collider tagged "wall".
  static LevelPieces Make();
};

}  // namespace ss
