#include "game/guards/BulletFireController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/flow/GameController.h"

namespace ss {
namespace {

constexpr size_t kShotSlot = 2;

bool GameOver() { return GameController::Instance && GameController::Instance->_gameOver; }

}  // namespace

void BulletFireController::OnEnable() {
  prev_time = Time::time();
  soundmanager = Ref<SoundManager>(gameObject().scene().FindObjectOfType<SoundManager>());
}

void BulletFireController::Update() {
  // Switching off takes effect from the next frame; this frame's test below already refuses the shot.
  if (GameOver()) SetEnabled(false);
  if (Time::time() - prev_time > kInterval && !GameOver()) {
    prev_time = Time::time();
    Fire();
  }
}

void BulletFireController::Fire() {
  if (Bullet_Prefab && FirePosition) {
    const Transform& muzzle = FirePosition->transform();
    Instantiate(gameObject().scene(), *Bullet_Prefab, muzzle.position(), muzzle.rotation());
  }
  if (FireParticle) FireParticle->Play();
  if (!soundmanager) return;
  // Every shot cuts the previous shot sound off, also when sound is switched off.
  auto& slots = soundmanager->Audio_Sources;
  if (slots.size() > kShotSlot && slots[kShotSlot]) {
    slots[kShotSlot]->Stop();
  } else {
    static bool warned = false;
    if (!warned)
      Log::Warn(
          "BulletFireController: the sound manager has no audio source in slot 2; give its object five");
    warned = true;
  }
  soundmanager->Play_Sound(static_cast<int>(kShotSlot), soundmanager->BulletFire);
}

}  // namespace ss
