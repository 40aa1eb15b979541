#pragma once
#include <cstddef>

namespace ss {

/// Child indices of the home screen's panels. The scene builder places each child at its index; the
/// settings and shop controllers and the tests reach the children by these names.
struct HomePanelChildren {
  /// A settings switch: the look shown while on and the one shown while off.
  static constexpr size_t kSwitchOn = 0, kSwitchOff = 1;
  /// A shop item: the skin's picture, the price label, the use label ("Use" or "Using") and the in-use
  /// mark.
  static constexpr size_t kItemPicture = 0, kItemPrice = 1, kItemUseLabel = 2, kItemInUseMark = 3;
  /// How many children an item needs at least.
  static constexpr size_t kItemChildren = 4;
};

}  // namespace ss
