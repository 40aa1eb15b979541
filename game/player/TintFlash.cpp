/*
 * Flash saves the colour of each non-transparent mesh in the tree and paints over it; LateUpdate
 * counts down and Restore puts the saved colours back.
 */
#include "game/player/TintFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ss {
namespace {

void Collect(GameObject& o, std::vector<MeshRenderer*>& out) {
  if (MeshRenderer* r = o.GetComponent<MeshRenderer>()) out.push_back(r);
  for (size_t k = 0; k < o.childCount(); ++k) Collect(o.child(k), out);
}

}  // namespace

void TintFlash::Flash(const FadeLook& look) {
  // Must come before collecting: during a running flash the meshes wear the flash colour, which
  // would otherwise be saved as their own and remain afterwards.
  Restore();
  std::vector<MeshRenderer*> renderers;
  Collect(gameObject(), renderers);
  for (MeshRenderer* r : renderers) {
    if (r->material.transparent) continue;  // the cone keeps its own look
    saved_.push_back({Ref<MeshRenderer>(*r), r->material.color});
    r->material.color = look.color;
  }
  left_ = look.seconds;
}

void TintFlash::LateUpdate() {
  if (!flashing()) return;
  left_ -= Time::deltaTime();
  if (left_ <= kEffectTimeSlack) Restore();
}

void TintFlash::Restore() {
  for (const Saved& s : saved_)
    if (s.renderer) s.renderer->material.color = s.color;
  saved_.clear();
  left_ = 0.f;
}

}  // namespace ss
