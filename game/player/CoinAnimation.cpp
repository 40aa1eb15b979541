/*
 * Shows a burst's coins again, because Coin_Script::Land hides each one on arrival.
 */
#include "game/player/CoinAnimation.h"

#include "engine/core/GameObject.h"

namespace ss {

void CoinAnimation::OnEnable() {
  GameObject& burst = gameObject();
  for (size_t i = 0; i < burst.childCount(); ++i) burst.child(i).SetActive(true);
}

}  // namespace ss
