#pragma once
#include <string>
#include <vector>

#include "game/player/Figure.h"

namespace ss {

/// A player skin: its name, shop price in coins and look.
struct Skin {
  std::string name;
  int price;
  FigureLook look;
};

/// The skins in shop order; index 0 is owned from the start.
const std::vector<Skin>& Skins();

}  // namespace ss
