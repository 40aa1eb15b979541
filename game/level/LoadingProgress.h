#pragma once
#include "engine/core/Component.h"

namespace ss {

/// Scales its object's width with the share of the level's objects placed so far.
class LoadingProgress : public Component {
 public:
  void Update() override;
};

}  // namespace ss
