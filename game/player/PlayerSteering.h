#pragma once
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/PlayFeedback.h"

namespace ss {

/// What the player controller and the tutorial player share on a player object: taps through the
/// camera, the drawn path, the "speed" parameter, the health bar and the bullet hit. Each derived
/// controller decides what a tap and a contact do.
class PlayerSteering : public Component, public TriggerHandler {
 public:
  /// Hits the player takes before dying, restored on every enable.
  static constexpr int kHealth = 8;
  /// The fill's horizontal scale lost per hit, restored on every enable.
  static constexpr float kDeduction = 0.125f;
  /// Where the player stands after every enable (a level start or a continue).
  static constexpr Vec3 kStart{0.f, 0.f, 2.f};

  Ref<NavMeshAgent> Player_NavMeshAgent;  // the object's own agent, looked up at start
  Ref<LineRenderer> lineRenderer;         // the path line, on an object of its own
  Ref<ParticleSystem> BloodParticle;      // played where a bullet hits
  Ref<GameObject> TargetAim;              // the attack marker object
  Ref<GameObject> Health_Bar;             // its first child's first child is the fill, scaled on x
  std::vector<Vec3> pathPoint;            // the points of the drawn path
  Ref<Animator> Player_Animator;          // animator of the first child, looked up at start
  Ref<GameObject> Aiplayer;               // the guard under attack
  Vec3 playerPo1{0.f};                    // position in this frame
  Vec3 playerPo2{0.f};                    // position in the previous frame
  float playerPoDiff = 0.f;               // units moved since the previous frame (not per second)
  int playerHealth = 0;                   // hits left
  float deduction = 0.f;                  // fill scale lost per hit
  int totalAiPlayer = 0;                  // guards when the level began
  int remainingAiPlayer = 0;              // guards still alive
  bool _isAiPlayer = false;               // attack mode: the last accepted tap was on a guard
  Ref<PlayFeedback> Feedback;             // what a kill and a hit look like; optional

  /// Trims the drawn attack path: drops final segments shorter than 1 unit (at most two), then pulls the
  /// last point 1 unit back along the final segment; an empty or one-point list is cleared.
  void SetPoint();

  /// Each activation: back at kStart with full health and bar, and an empty line shown.
  void OnEnable() override;
  /// Every frame once play has begun: the tap, then the path, line, "speed" and health bar.
  void Update() override;

 protected:
  /// Whether "CurrentLevel" (default 1) is a tutorial level.
  static bool IsTutorialLevel();
  /// Looks up the agent and the first child's animator.
  void LookUpBody();
  /// Counts the guard controllers in the scene and writes the counter.
  void CountGuards();
  /// Writes "remaining / total" into the game controller's counter.
  void WriteCounter() const;
  /// A kill's common part: one guard less on the counter, the coins and death sounds, and the kill's
  /// feedback on `guard`.
  void CountKill(GameObject& guard);
  /// Attack mode on `guard`: follow it and show the marker on it.
  void AttackGuard(GameObject& guard);
  /// A bullet's common part: one hit off the bar, blood where it struck, the bullet destroyed.
  void TakeBullet(Collider& bullet);
  /// Deactivates the path line's object.
  void HideLine();

  /// Whether a tap may be taken in this frame besides the common rules (pointer down, no completion panel).
  virtual bool AcceptsTaps() const { return true; }
  /// A tap whose camera ray hit `hit`.
  virtual void OnTap(const RaycastHit& hit) = 0;

 private:
  std::optional<RaycastHit> TapRay() const;
  void FollowPath();
  void DrawLine();
  void FeedSpeed();
  void TurnHealthBar();
  GameObject* Fill() const;
};

}  // namespace ss

// The health bar hangs under the player object and so would turn with it; it is turned back every frame
// by minus the y component of the player's orientation quaternion, taken as degrees (between -1 and 1),
// which keeps it within a degree of the world's own orientation.
