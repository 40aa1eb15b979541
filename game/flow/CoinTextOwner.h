#pragma once

namespace ss {

/// The scene's controller that writes the coin balance into its counters (the play or the home screen),
/// reached by the coin flight without knowing which screen it lands on.
class CoinTextOwner {
 public:
  virtual ~CoinTextOwner() = default;
  /// Shows the saved coin balance in every counter the controller owns.
  virtual void Set_Coin_Text() = 0;
};

}  // namespace ss
