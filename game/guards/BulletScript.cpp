#include "game/guards/BulletScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace ss {

void BulletScript::Update() {
  transform().Translate(transform().forward() * Time::deltaTime() * static_cast<float>(bulletSpeed));
}

void BulletScript::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("wall")) gameObject().scene().Destroy(gameObject());
}

}  // namespace ss
