/*
 * Starts the visual effects for a kill or a hit by passing fixed looks to whichever effect
 * components are present. Each missing piece is skipped on its own, so a scene may carry only some
 * of them.
 */
#include "game/player/PlayFeedback.h"

#include "game/player/FeedbackEffects.h"
#include "game/player/Shaker.h"
#include "game/player/TintFlash.h"

namespace ss {

void PlayFeedback::Kill(GameObject& guard) {
  if (auto* flash = guard.GetComponent<TintFlash>()) flash->Flash(FeedbackEffects::kKillFlash);
  if (KillBurst) {
    KillBurst->transform().SetPosition(guard.transform().position() +
                                       Vec3(0.f, FeedbackEffects::kKillBurstHeight, 0.f));
    KillBurst->Play();
  }
  if (!CameraRig) return;
  for (size_t k = 0; k < CameraRig->childCount(); ++k) {
    GameObject& camera = CameraRig->child(k);
    // Inactive cameras of the rig are passed over, so only the view in use jolts.
    if (auto* shaker = camera.activeSelf() ? camera.GetComponent<Shaker>() : nullptr)
      shaker->Shake(FeedbackEffects::kKillCameraShake);
  }
}

void PlayFeedback::Hit(GameObject* healthBar) {
  if (HitVignette) HitVignette->Show(FeedbackEffects::kHitVignette);
  if (!healthBar || healthBar->childCount() == 0) return;
  if (auto* shaker = healthBar->child(0).GetComponent<Shaker>()) shaker->Shake(FeedbackEffects::kHitBarShake);
}

}  // namespace ss
