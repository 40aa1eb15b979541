#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace ss {

/// A coin counter as built: the root (it carries the pop), the coin icon (the coins' target) and the
/// balance label.
struct CoinCounter {
  GameObject& root;
  GameObject& icon;
  Text& label;
};

/// A coin counter under `parent` at `anchor` + `position` (reference pixels): a dark pill of `size` with
/// the coin icon on the left and the balance on the right, which shrinks to fit any balance. The label
/// starts at "0"; its owner writes the balance [limit: size.x > 1.15 * size.y].
CoinCounter MakeCoinCounter(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                            Vec2 size = {330.f, 110.f});

/// A coin burst under `parent` centred at `anchor` + `position` (reference pixels): `coins` coins
/// (at least 1) around the centre, leaving one after another and flying into `target` (a counter's
/// icon); the coin that leaves last is named "last". It plays every time it is shown, so build it
/// inactive where code shows it (a reward, a free-coins button) and active inside a panel that shows it.
GameObject& MakeCoinBurst(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                          GameObject& target, int coins = 10);

}  // namespace ss
