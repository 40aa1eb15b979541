#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ss {

class Engine;
class GameObject;
class Scene;

/// The autoplay bot: plays as a person would, only by tapping screen points. It waits out the boot
/// scene, claims the daily bonus when the home screen offers it, presses the home screen's play
/// button, picks a guard it can reach without walking into another guard's sight, waits behind cover
/// while a guard watches its way (behind a wall from one that fires), and taps to attack; when a plan
/// makes no progress it takes a bolder one; after a loss it continues; after a win it goes on to the
/// next level.
class Autoplay {
 public:
  /// The outcome of one level.
  struct LevelResult {
    int level = 0;
    int guards = 0;
    bool won = false;
    int attempts = 1;        // 1 + the continues used
    double gameSeconds = 0;  // from the start of play to the win
  };

  /// A bot driving `engine`, which must have a scene loaded.
  explicit Autoplay(Engine& engine) : engine_(engine) {}
  /// Plays until level `lastLevel` is won (kNoLastLevel: on and on) or `maxFrames` frames have run;
  /// prints one line per level to `out` when given; returns the results in order.
  std::vector<LevelResult> Run(int lastLevel, int maxFrames, std::ostream* out);
  /// Run's `lastLevel` for a bot that plays until its frames run out.
  static constexpr int kNoLastLevel = 0;
  /// What Run does before each frame: looks at the scene and taps. For a caller that steps the engine
  /// itself (a benchmark timing the frames alone).
  void Think();

 private:
  void OnHomeScene(Scene& scene);
  void OnPlayScene();
  bool PressPanelButtons();
  void Fight();
  void Engage(const Vec3& me);
  // Without progress (a kill, or for want of one at least moving) for a while the plan changes:
  // sneaking up from cover, then striking without creeping, then rushing without hiding; a target
  // rushed in vain is given up for the others.
  enum class Plan { Sneak, Strike, Rush };
  void ChangePlan(Plan plan);
  void WatchProgress(const Vec3& me);
  bool GivenUp(const GameObject* guard) const;
  GameObject* ChooseTarget(const Vec3& me);
  bool Exposed(const Vec3& point, const GameObject* except) const;
  // A live guard as the bot sees it while it thinks, where it stands and what it watches.
  struct Watcher {
    GameObject* guard;
    Vec3 at;      // its position
    Vec3 eye;     // at the sight ray's height
    Vec3 centre;  // of its detection volume
    bool firing;
  };
  static Watcher WatcherOf(GameObject& guard);
  void LookAtGuards();
  const Watcher* WatcherFor(const GameObject* guard) const;
  bool Sees(const Watcher& w, const Vec3& point, float margin) const;
  bool WallBetween(const Vec3& from, const Vec3& point) const;
  std::optional<Vec3> CoverFrom(const Vec3& me) const;
  std::optional<Vec3> ApproachPoint(GameObject& target, const Vec3& me) const;
  bool FacingAway(const GameObject& guard, const Vec3& me) const;
  void TapWorld(const Vec3& world);
  void TapUi(GameObject& button);
  void FinishLevel(bool won);

  Engine& engine_;
  std::vector<LevelResult> results_;
  LevelResult current_;
  bool inLevel_ = false;
  double levelStart_ = 0.0;
  int cooldown_ = 0;
  int waited_ = 0;
  size_t guardsLeft_ = 0;
  Plan plan_ = Plan::Sneak;
  double planStart_ = 0.0;
  Vec3 stillAt_{0.f};
  double stillSince_ = 0.0;
  std::vector<Ref<GameObject>> givenUp_;
  Ref<GameObject> target_;
  std::vector<Watcher> watchers_;  // filled for one Fight() only, emptied before the frame runs
  std::ostream* out_ = nullptr;
  int lastLevel_ = kNoLastLevel;
  bool done_ = false;
};

}  // namespace ss
