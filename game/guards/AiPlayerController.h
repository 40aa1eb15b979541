#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace ss {

/// One guard outside the tutorial levels: patrols random legs, pauses to turn away from walls its
/// sensors report, watches the player in its detection volume, fires until a wall comes between them,
/// hunts after alerts, dies on touch and removes itself a second later.
class AiPlayerController : public Component, public TriggerHandler {
 public:
  Ref<GameObject> Player;                   // the player character's object
  Ref<NavMeshAgent> AiPlayer_NavMeshAgent;  // the guard's own agent
  NavMeshPath AiPlayer_NavMeshPath;         // the path of a patrol point's validity test
  Ref<Animator> AiPlayer_Animator;          // animator of child 0
  Quat newRotation{1.f, 0.f, 0.f, 0.f};     // target of a turning pause, or the look at the player
  Vec3 newPostion{0.f};                     // the current patrol point
  bool _rightDetect = false;                // the right sensor's ray hits something
  bool _leftDetect = false;                 // the left sensor's ray hits something
  bool _getNewPath = true;                  // restart the patrol leg at the next frame
  bool _rotating = false;                   // a turning pause is in progress
  bool _playerDetected = false;             // face the player every frame
  bool _getforwardPath = false;             // take the next patrol point ahead
  bool _isFiring = false;
  bool _isDie = false;
  float Speed = 0.f;              // alert speed, units/s
  int Angular_Speed = 0;          // alert turning speed, degrees/s
  int Acceleration = 0;           // alert acceleration, units/s²
  int Range_When_AiDie = 0;       // a kill sends the guard hunting within this distance
  int Range_When_FireBullet = 0;  // a hit on the player sends it hunting within this distance
  float TimetoFollow = 0.f;       // pursuit budget, counted down at twice the frame time
  float TimetoNormal = 0.f;       // seconds from an alert to the patrol settings
  float boundary_left = 0.f, boundary_right = 0.f, boundary_down = 0.f, boundary_top = 0.f;
  bool _isValidPath = false;  // a path to newPostion was found
  bool _playerEnter = false;  // the player is inside the trigger volume

  /// The player touched this guard: it dies and is removed 1 s later.
  void Destroy_AiPlayer();
  /// Another guard was killed: alert settings, and a hunt when the player is within Range_When_AiDie.
  void FastMovement_After_AiPlayerDie();
  /// The player was hit: alert settings, and a hunt when the player is within Range_When_FireBullet.
  void FastMovement_After_FireBullet();
  /// The player died: back to slow patrol.
  void Normal_Movement_After_PlayerDie();

  /// Creation: finds the agent and the animator of child 0.
  void Awake() override;
  /// Every enable (also after a continue): requests a new patrol leg.
  void OnEnable() override;
  /// Hands over to AiPlayer_Tutorial on tutorial levels; otherwise takes the player, the tuning and the
  /// arena.
  void Start() override;
  /// Once play has started: faces the player, or starts a requested leg, or turns during a pause.
  void Update() override;
  /// The player entered the detection volume (non-tutorial level, not dying, not over): starts watching.
  void OnTriggerEnter(Collider& other) override;
  /// The player left the detection volume: watching ends at its next step.
  void OnTriggerExit(Collider& other) override;

 private:
  Sequence GetNewPath();
  void GetNewPath_1();
  void SetAiPlayer_Animation(const std::string& animation);
  Sequence Check_For_Firing();
  Sequence Check_Wall_ToStop_Firing();
  Sequence Follow_Player_Some_Time();
  Sequence SetNoraml();
  void Destroy_AiPlayer_1();
  // Alert settings, then a hunt when the player is closer than `range`, otherwise SetNoraml later.
  void Alert(int range);
  void ApplyAgentSettings(float speed, float angularSpeed, float acceleration);
  void SetGun(bool on);
  GameObject* FindPlayer() const;
};

}  // namespace ss
