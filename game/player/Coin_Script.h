#pragma once
#include "engine/anim/ValueCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ss {

class Image;
class Scene;

/// One coin of a burst (a child of the CoinAnimation object): each time it is shown it waits hidden at
/// the burst's centre, spreads out to its own place, then dips and rises into the coin counter. The
/// coin named "last" refreshes the counter's number when it lands.
///
/// Positions are the coin's rect pivot in canvas reference units (1080 x 1920 frame, bottom-left
/// origin), so the 200-unit dip and the landing distances look the same at any window size.
class Coin_Script : public Component {
 public:
  /// Distance at which the spread phase counts as arrived, in canvas units.
  static constexpr float kSpreadArrival = 1.f;
  /// Distance at which the coin counts as landed in the counter, in canvas units.
  static constexpr float kLandingDistance = 5.f;

  Ref<GameObject> target;    // the counter's icon; its parent carries the counter's pop
  float wait = 0.f;          // seconds before this coin spreads out, so that a burst leaves one by one
  float time = 0.f;          // counted towards `wait`
  float time1 = 0.f;         // time along the curves, not reset between the two phases
  float x = 0.f, y = 0.f;    // the current goal: the coin's place, then the target
  Vec2 startPo{0.f};         // the coin's place in the burst, restored after landing
  ValueCurve curve, curve1;  // the x and y course of the current phase

  /// The coin's look when untinted (the colour set on its image in the scene).
  void Awake() override;
  /// Hides the coin at the burst's centre and starts the flight.
  void OnEnable() override;
  /// A flight cut off before landing puts the coin back at its place; for "last" the counters show the
  /// saved balance at once.
  void OnDisable() override;

  /// Writes the saved balance into the scene's coin counters: the game controller's in a level, else
  /// the home screen's.
  static void ShowBalance(const Scene& scene);

  /// Where `o`'s rect pivot lies, in canvas reference units.
  static Vec2 UiPosition(const GameObject& o);
  /// Moves `o` so that its rect pivot lies at `p` (canvas reference units).
  static void SetUiPosition(GameObject& o, Vec2 p);

 private:
  Sequence Mov();
  Sequence Mov1();
  // Eases towards the curves' point; true once within `distance` of it on both axes.
  bool Follow(float distance);
  void Land();
  void SetAlpha(float a);

  Vec4 look_{1.f};
  bool flying_ = false;  // shown and not landed yet
};

}  // namespace ss
