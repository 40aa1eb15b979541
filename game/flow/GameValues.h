#pragma once
#include <string>

namespace ss {

/// Values of the game's rules that several places show or use.
struct GameValues {
  /// Coins paid for a won level.
  static constexpr int kWinCoins = 20;
  /// Whole seconds the fail panel offers a continue.
  static constexpr int kContinueSeconds = 10;
  /// Panel fades change the group opacity by this much per second (about 0.2 s per fade).
  static constexpr float kFadePerSecond = 5.f;

  /// The completion panel's reward line, "+20 coins".
  static std::string WinCoinsText() { return "+" + std::to_string(kWinCoins) + " coins"; }
};

}  // namespace ss
