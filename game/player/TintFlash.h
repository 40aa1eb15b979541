#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/FeedbackEffects.h"

namespace ss {

/// Lays a colour over every mesh of its object's tree for a moment, then gives back their own colours.
class TintFlash : public Component {
 public:
  /// Starts the flash (a running one is restarted, the meshes keep their own colours underneath).
  void Flash(const FadeLook& look);
  /// Whether the flash is on.
  bool flashing() const { return left_ > 0.f; }
  /// After every frame's updates: ends the flash when its time is up.
  void LateUpdate() override;

 private:
  struct Saved {
    Ref<MeshRenderer> renderer;
    Vec4 color;
  };
  void Restore();
  std::vector<Saved> saved_;
  float left_ = 0.f;
};

}  // namespace ss
