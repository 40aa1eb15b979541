/*
 * Drives a guard through flags and named sequences. The flags _playerDetected, _getNewPath and
 * _rotating tell Update what to do in a frame, while sequences carry what lasts longer: a patrol
 * leg, the watch for the player, the fire control, a hunt and the return to patrol settings. A
 * sequence hands over by setting a flag or starting the next sequence. The switches to firing,
 * hunting and dying stop all running sequences, because an old leg would go on steering the agent.
 */
#include "game/guards/AiPlayerController.h"

#include <optional>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/GameController.h"
#include "game/flow/TutorialRole.h"
#include "game/guards/AiPlayer_Upgration.h"
#include "game/guards/BulletFireController.h"
#include "game/guards/GuardTarget.h"
#include "game/guards/PatrolSettings.h"
#include "game/level/LevelGenerator.h"
#include "game/state/Global_Variable.h"

namespace ss {
namespace {

// The patrol turn after the player's death is a little quicker.
constexpr float kAfterDeathAngular = 120.f;
// Turning speed while facing the player, degrees/s.
constexpr float kFacePlayerDegrees = 500.f;
// A turning pause ends once the guard is this close to its new facing, degrees.
constexpr float kPauseDoneDegrees = 5.f;
// A patrol point counts as reached within this distance, and a pursuit target within the second.
constexpr float kPointReached = 1.f, kTargetReached = 0.3f;
constexpr double kRetryPointSeconds = 0.01;
constexpr double kFireControlDelay = 0.5;
// A world height, not an offset from the guard: the sight ray runs at y = 1 wherever the two
// stand.
constexpr float kSightHeight = 1.f;

// Without a GameController both tests give false, so Update leaves the guard idle.
bool GameStarted() { return GameController::Instance && GameController::Instance->_gameStart; }
bool GameOver() { return GameController::Instance && GameController::Instance->_gameOver; }

// Horizontal, unlimited, default layers, first collider only.
std::optional<RaycastHit> SightRay(const Vec3& guard, const Vec3& player) {
  const Vec3 direction = Normalized({player.x - guard.x, 0.f, player.z - guard.z});
  // With the player exactly above or below there is no direction to cast in. The empty result
  // counts as neither player nor wall, so it neither starts nor ends firing.
  if (direction == Vec3(0.f)) return std::nullopt;
  return Physics::Raycast({guard.x, kSightHeight, guard.z}, direction);
}

bool SightHits(const std::optional<RaycastHit>& hit, std::string_view tag) {
  return hit && hit->collider && hit->collider->CompareTag(tag);
}

}  // namespace

void AiPlayerController::Awake() {
  // Looked up at creation so that an alert reaching a guard before its first frame still finds them.
  AiPlayer_NavMeshAgent = Ref<NavMeshAgent>(gameObject().GetComponent<NavMeshAgent>());
  AiPlayer_NavMeshPath = NavMeshPath{};
  if (gameObject().childCount() > 0)
    AiPlayer_Animator = Ref<Animator>(gameObject().child(0).GetComponent<Animator>());
}

void AiPlayerController::OnEnable() { _getNewPath = true; }

void AiPlayerController::Start() {
  if (Global_Variable::CurrentLevel() <= GameController::totalTutorialLevel) {
    SetEnabled(false);
    if (auto* tutorial = gameObject().GetComponent<TutorialRole>()) tutorial->TakeOver();
    return;
  }
  if (GameObject* player = FindPlayer()) Player = Ref<GameObject>(player);
  // The values are copied once. Without a tuning component the ranges stay 0, no distance is below
  // 0, and an alert then leads to SetNoraml and not to a hunt.
  if (const AiPlayer_Upgration* t = AiPlayer_Upgration::Instance.get()) {
    Speed = t->Speed;
    Angular_Speed = t->Angular_Speed;
    Acceleration = t->Acceleration;
    Range_When_AiDie = t->Range_When_AiDie;
    Range_When_FireBullet = t->Range_When_FireBullet;
    TimetoFollow = t->TimetoFollow;
    TimetoNormal = t->TimetoNormal;
  }
  if (const LevelGenerator* g = LevelGenerator::Instance.get()) {
    boundary_left = g->boundary_left;
    boundary_right = g->boundary_right;
    boundary_down = g->boundary_down;
    boundary_top = g->boundary_top;
  }
}

// The branch order is a priority: facing the player beats a requested leg, and a requested leg
// beats a turning pause.
void AiPlayerController::Update() {
  if (!GameStarted()) return;
  if (_playerDetected) {
    if (!Player) return;
    newRotation = LookRotation(Player->transform().position() - transform().position());
    transform().SetRotation(
        RotateTowards(transform().rotation(), newRotation, kFacePlayerDegrees * Time::deltaTime()));
  } else if (_getNewPath) {
    // The old leg is stopped first, so that two legs never set destinations against each other.
    StopSequence("GetNewPath");
    StartSequence("GetNewPath", GetNewPath());
  } else if (_rotating) {
    // Each frame covers a share of the angle that is left, so the turn slows down as it nears its
    // end. The rest shrinks roughly as e^(-0.5 t): a turn of 60 degrees falls below 5 after about
    // 5 s.
    transform().SetRotation(Slerp(transform().rotation(), newRotation, 0.5f * Time::deltaTime()));
    if (Angle(transform().rotation(), newRotation) < kPauseDoneDegrees) {
      _getNewPath = true;
      _rotating = false;
      if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Resume();
    }
  }
}

Sequence AiPlayerController::GetNewPath() {
  if (!AiPlayer_NavMeshAgent) co_return;
  SetAiPlayer_Animation(AiPlayer_NavMeshAgent->speed() > 2.f ? "run" : "walk");
  // Cleared before the first wait; left true, it would make Update stop and restart this leg every
  // frame.
  _getNewPath = false;
  _rotating = false;
  for (;;) {
    // This already sends the agent to the drawn point, and the path test follows. A point without
    // a path is replaced by a new draw after a short wait.
    GetNewPath_1();
    _isValidPath =
        AiPlayer_NavMeshAgent && AiPlayer_NavMeshAgent->CalculatePath(newPostion, AiPlayer_NavMeshPath);
    if (_isValidPath) break;
    co_await WaitForSeconds{kRetryPointSeconds};
  }
  while (Distance(transform().position(), newPostion) > kPointReached) {
    // Repeated every frame of the leg, so a Stop elsewhere holds only if this sequence is stopped
    // too.
    if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Resume();
    co_await NextFrame{};
  }
  if (Random::Range(0, 6) == 3) {
    if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Stop();
    const Quat current = transform().rotation();
    newRotation = current;
    // Positive turns go clockwise (to the right): a wall on the right turns the guard left.
    if (_rightDetect || _leftDetect) {
      // The right sensor wins when both report. A draw of -60 turns the guard 60 degrees to the
      // left.
      const int degrees = _rightDetect ? Random::Range(-80, -40) : Random::Range(40, 80);
      newRotation = current * AngleAxis(static_cast<float>(degrees), kUp);
      _rotating = true;
      SetAiPlayer_Animation("idle");
      // Leaves _getNewPath false on purpose: Update asks for the next leg once the turn is done.
      co_return;
    }
  }
  _getNewPath = true;
}

// Draws the next patrol point at the guard's own height, either ahead of it or anywhere within the
// arena's boundaries. The request for a point ahead is used up by one draw, so a retry after a
// failed path test picks from the whole arena.
void AiPlayerController::GetNewPath_1() {
  const Vec3 p = transform().position();
  if (_getforwardPath) {
    // Only r.x and f.z enter, so a guard facing along x gets its own position.
    const Vec3 r = Normalized(transform().right()), f = Normalized(transform().forward());
    // A guard at x = 10, z = 0 facing along +z has r.x = 1 and f.z = 1: x is drawn between 15 and
    // 5, z between 2 and 7. The first bound may be the larger one.
    const float x = Random::Range(p.x + 5.f * r.x, p.x - 5.f * r.x);
    const float z = Random::Range(p.z + 2.f * f.z, p.z + 7.f * f.z);
    newPostion = {x, p.y, z};
    _getforwardPath = false;
  } else {
    const float x = Random::Range(boundary_left, boundary_right);
    const float z = Random::Range(boundary_down, boundary_top);
    newPostion = {x, p.y, z};
  }
  if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->SetDestination(newPostion);
}

void AiPlayerController::SetAiPlayer_Animation(const std::string& animation) {
  if (!AiPlayer_Animator) return;
  // All five states are cleared first so that one is left on. A name outside this list would be
  // set here but not cleared by the next call.
  for (const char* name : {"idle", "walk", "run", "shoot", "die"}) AiPlayer_Animator->SetBool(name, false);
  AiPlayer_Animator->SetBool(animation, true);
}

void AiPlayerController::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player") || _isDie || GameOver()) return;
  // Delivered also while this component is disabled, as it is on tutorial levels.
  if (Global_Variable::CurrentLevel() > GameController::totalTutorialLevel)
    StartSequence("Check_For_Firing", Check_For_Firing());
}

// Ends the watching only. A guard that is already firing goes on, since its fire control looks for
// a wall and not at this flag.
void AiPlayerController::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Player") && !_isDie && !GameOver()) _playerEnter = false;
}

Sequence AiPlayerController::Check_For_Firing() {
  _playerEnter = true;
  while (!_isDie && !GameOver() && _playerEnter) {
    // The wait stands before the tests so that each "continue" below still gives up a frame;
    // otherwise the loop would spin without end.
    co_await NextFrame{};
    if (!Player || _isFiring) continue;
    if (!SightHits(SightRay(transform().position(), Player->transform().position()), "Player")) continue;
    // Must come before the agent's Stop, because a surviving patrol leg would resume the agent in
    // the next frame. It also drops a running hunt and a pending SetNoraml, and so the fire
    // control can be started only after it.
    StopAllSequences();
    _isFiring = true;
    if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Stop();
    _playerDetected = true;
    SetGun(true);
    SetAiPlayer_Animation("shoot");
    StartSequence("Check_Wall_ToStop_Firing", Check_Wall_ToStop_Firing());
    co_return;
  }
}

Sequence AiPlayerController::Check_Wall_ToStop_Firing() {
  // Holds the fire for at least this long before the first wall test, even if the player slips
  // behind a wall at once.
  co_await WaitForSeconds{kFireControlDelay};
  while (!_isDie && !GameOver()) {
    co_await NextFrame{};
    if (!Player || !_isFiring) continue;
    // Anything but a wall (the player, nothing, a crate tagged otherwise) keeps the guard firing.
    if (!SightHits(SightRay(transform().position(), Player->transform().position()), "wall")) continue;
    // Has to be cleared before FastMovement_After_FireBullet, which does nothing while the guard
    // is firing.
    _isFiring = false;
    _playerDetected = false;
    // Stands if the player is out of range, so patrol starts again; a hunt started by Alert below
    // clears it.
    _getNewPath = true;
    if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Resume();
    SetGun(false);
    FastMovement_After_FireBullet();
    co_return;
  }
}

void AiPlayerController::FastMovement_After_FireBullet() {
  if (_isFiring || _isDie || GameOver()) return;
  Alert(Range_When_FireBullet);
}

void AiPlayerController::FastMovement_After_AiPlayerDie() {
  if (_isDie || GameOver()) return;
  Alert(Range_When_AiDie);
}

// The comparison is strict: with a range of 30, a guard at 29.9 units hunts and one at exactly 30
// does not. Both get the alert settings.
void AiPlayerController::Alert(int range) {
  ApplyAgentSettings(Speed, static_cast<float>(Angular_Speed), static_cast<float>(Acceleration));
  if (Player &&
      Distance(Player->transform().position(), transform().position()) < static_cast<float>(range)) {
    // Both flags are cleared so that Update starts no patrol leg or turn on top of the hunt.
    _getNewPath = false;
    _rotating = false;
    StopAllSequences();
    StartSequence("Follow_Player_Some_Time", Follow_Player_Some_Time());
  } else {
    // The running leg goes on at alert speed; the patrol settings come back later.
    StartSequence("SetNoraml", SetNoraml());
  }
}

// Follows the player while the budget lasts, then walks on to the last position taken. With a
// budget of 4 and frames of 0.02 s, each step takes off 0.04, which makes about 100 steps or 2 s.
Sequence AiPlayerController::Follow_Player_Some_Time() {
  if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Resume();
  Vec3 target = Player ? Player->transform().position() : transform().position();
  // Counted down at twice the frame time: the chase lasts half the budget.
  for (float t = TimetoFollow; t > 0.f; t -= 2.f * Time::deltaTime()) {
    if (_isDie || GameOver()) co_return;
    if (Player) target = Player->transform().position();
    if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->SetDestination(target);
    co_await NextFrame{};
  }
  while (Distance(transform().position(), target) > kTargetReached) co_await NextFrame{};
  // Makes the next patrol point lie ahead, so the guard goes on in the direction of the hunt. Must
  // be set before the new leg draws its point.
  _getforwardPath = true;
  _getNewPath = true;
  // After a hunt the delay counts from its end, not from the alert.
  StartSequence("SetNoraml", SetNoraml());
}

Sequence AiPlayerController::SetNoraml() {
  co_await WaitForSeconds{TimetoNormal};
  if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Resume();
  ApplyAgentSettings(PatrolSettings::kSpeed, PatrolSettings::kAngularSpeed, PatrolSettings::kAcceleration);
  // A leg chooses its animation only when it begins, so a leg still under way would keep running
  // at walking speed without this.
  SetAiPlayer_Animation("walk");
}

void AiPlayerController::Normal_Movement_After_PlayerDie() {
  ApplyAgentSettings(PatrolSettings::kSpeed, kAfterDeathAngular, PatrolSettings::kAcceleration);
  // Update tests this flag first, so the requested leg would not start while it is set.
  _playerDetected = false;
  _getNewPath = true;
  SetAiPlayer_Animation("walk");
}

void AiPlayerController::Destroy_AiPlayer() {
  // A dying guard is not killed twice: a second touch within its last second changes nothing.
  if (_isDie) return;
  // Set before anything else, as it is what turns away a second call, new triggers and alerts.
  // Clearing the other flags leaves Update nothing to do until the removal.
  _isDie = true;
  _isFiring = false;
  _playerDetected = false;
  _getNewPath = false;
  _rotating = false;
  if (AiPlayer_NavMeshAgent) AiPlayer_NavMeshAgent->Stop();
  SetGun(false);
  // The count is unsigned, so n - 1 is used only when there is a child; 0 - 1 would wrap round.
  if (const size_t n = gameObject().childCount(); n > 0) gameObject().child(n - 1).SetActive(false);
  // A pending SetNoraml would otherwise resume the agent and replace "die" with "walk".
  StopAllSequences();
  SetAiPlayer_Animation("die");
  Invoke("Destroy_AiPlayer_1", 1.0, [this] { Destroy_AiPlayer_1(); });
}

void AiPlayerController::Destroy_AiPlayer_1() {
  // The guard leaves the generator's list, matched by object identity, before the scene destroys
  // it.
  if (LevelGenerator* g = LevelGenerator::Instance.get())
    std::erase_if(g->AiPlayers, [&](const Ref<GameObject>& guard) { return guard.get() == &gameObject(); });
  gameObject().scene().Destroy(gameObject());
}

void AiPlayerController::ApplyAgentSettings(float speed, float angularSpeed, float acceleration) {
  if (!AiPlayer_NavMeshAgent) return;
  AiPlayer_NavMeshAgent->SetSpeed(speed);
  AiPlayer_NavMeshAgent->SetAngularSpeed(angularSpeed);
  AiPlayer_NavMeshAgent->SetAcceleration(acceleration);
}

void AiPlayerController::SetGun(bool on) {
  // Switching the gun on restarts its interval, so the first bullet comes a little over 0.13 s
  // later.
  if (auto* gun = gameObject().GetComponent<BulletFireController>()) gun->SetEnabled(on);
}

GameObject* AiPlayerController::FindPlayer() const {
  // GuardTarget is what the search finds, so the cast is needed to reach its object. A null result
  // stays null through the cast and leads on to the generator.
  if (auto* player = dynamic_cast<Component*>(gameObject().scene().FindObjectOfType<GuardTarget>()))
    return &player->gameObject();
  // A scene without the player's controller (a test arena) still names its player in the generator.
  if (LevelGenerator* g = LevelGenerator::Instance.get(); g && g->Player && g->Player->activeInHierarchy())
    return g->Player.get();
  // The guard then patrols without a target: the watch, the fire control and the turning all skip
  // a null Player.
  return nullptr;
}

}  // namespace ss
