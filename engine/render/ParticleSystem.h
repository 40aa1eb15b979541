#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace ss {

/// How a burst looks, as plain values with defaults: name only what differs, with designated initializers.
struct ParticleBurstDef {
  int count = 24;                        // particles per burst
  float speedMin = 1.f, speedMax = 4.f;  // launch speed, units/s
  float coneDegrees = 60.f;              // half angle of the launch cone about forward
  float lifetime = 0.6f;                 // seconds a particle lives
  float size = 0.15f;                    // edge of a particle in units
  float gravity = 6.f;                   // downward pull, units/s²
  float drag = 2.f;                      // speed lost per second, as a fraction
  Vec4 colorStart{1.f, 0.2f, 0.1f, 1.f};
  Vec4 colorEnd{0.5f, 0.f, 0.f, 0.f};
  ParticleBlend blend = ParticleBlend::Alpha;
};

/// A burst effect: Play throws `count` particles from the object's position into a cone around its
/// forward axis; they slow, fall, fade and vanish. Simulated every frame, drawn as billboards. Its look is
/// the definition's fields, which stay open to change.
class ParticleSystem : public Component, public ParticleBurstDef {
 public:
  /// A burst that looks as `def` says.
  explicit ParticleSystem(const ParticleBurstDef& def = {}) : ParticleBurstDef(def) {}

  /// Starts a new burst (earlier particles fly on).
  void Play();
  /// Whether particles are alive.
  bool isPlaying() const { return !live_.empty(); }
  /// The particles to draw now.
  void Collect(std::vector<Particle>& out) const;

  /// Every frame while enabled: ages and moves the live particles.
  void Update() override;

 private:
  struct Live {
    Vec3 position, velocity;
    float age;
  };
  std::vector<Live> live_;
  std::mt19937 random_{0xb100d};  // its own generator: effects must not change the game's random draws
};

}  // namespace ss
