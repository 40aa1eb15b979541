/*
 * Simulates bursts in world space: Play appends particles, Update ages and moves them and drops
 * the expired, and Collect turns the rest into drawable ones. Launched particles no longer follow
 * the object.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ss {

void ParticleSystem::Play() {
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  const Vec3 origin = transform().position();
  const Quat facing = transform().rotation();
  for (int i = 0; i < count; ++i) {
    // The square root keeps particles from crowding around the axis: a draw of 0.25 already tilts
    // by half of coneDegrees.
    const float tilt = coneDegrees * std::sqrt(unit(random_));
    const float spin = 360.f * unit(random_);
    const Vec3 dir = facing * (AngleAxis(spin, kForward) * (AngleAxis(tilt, kRight) * kForward));
    const float speed = speedMin + (speedMax - speedMin) * unit(random_);
    live_.push_back({origin, dir * speed, 0.f});
  }
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  for (Live& p : live_) {
    p.age += dt;
    // Clamped so that a long frame stops a particle instead of reversing it: drag 2 with dt 0.75
    // would give -0.5.
    p.velocity *= std::max(0.f, 1.f - drag * dt);
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.position.y = std::max(p.position.y, 0.02f);
  }
  std::erase_if(live_, [&](const Live& p) { return p.age >= lifetime; });
}

void ParticleSystem::Collect(std::vector<Particle>& out) const {
  for (const Live& p : live_) {
    // A lifetime of zero counts as fully aged, which avoids dividing by it.
    const float t = lifetime > 0.f ? p.age / lifetime : 1.f;
    out.push_back({p.position, size * (1.f - 0.5f * t), colorStart + (colorEnd - colorStart) * t});
  }
}

}  // namespace ss
