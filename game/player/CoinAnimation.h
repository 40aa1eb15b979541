#pragma once
#include "engine/core/Component.h"

namespace ss {

/// A coin burst: every time its object is shown, all its coins (the children, each with a Coin_Script)
/// are shown and fly into their coin counter.
class CoinAnimation : public Component {
 public:
  /// Shows every child, first to last, so that coins that landed in an earlier burst fly again.
  void OnEnable() override;
};

}  // namespace ss
