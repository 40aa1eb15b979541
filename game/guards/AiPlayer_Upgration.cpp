#include "game/guards/AiPlayer_Upgration.h"

#include <array>

#include "engine/core/Random.h"
#include "game/state/Global_Variable.h"

namespace ss {

Ref<AiPlayer_Upgration> AiPlayer_Upgration::Instance;

namespace {

struct Band {
  int lastLevel;  // the band covers the levels up to this one
  float speed;
  int angularSpeed, acceleration, rangeWhenAiDie, rangeWhenFireBullet;
  bool followDrawn;  // the easiest band pursues for a fixed budget and draws nothing for it
  float followMin, followMax, normalMin, normalMax;
};

constexpr int kOpenEnded = 0x7fffffff;

constexpr std::array<Band, 7> kBands{{
    {4, 5.0f, 150, 200, 20, 20, false, 3.f, 3.f, 2.f, 3.f},
    {9, 5.3f, 200, 250, 25, 25, true, 3.f, 4.f, 3.f, 4.f},
    {19, 5.6f, 250, 300, 30, 30, true, 4.f, 5.f, 4.f, 5.f},
    {29, 6.0f, 300, 350, 35, 35, true, 4.f, 6.f, 4.f, 5.f},
    {39, 6.3f, 350, 400, 40, 40, true, 5.f, 7.f, 5.f, 6.f},
    {44, 6.7f, 380, 450, 50, 45, true, 5.f, 7.f, 5.f, 6.f},
    {kOpenEnded, 7.0f, 400, 500, 60, 50, true, 6.f, 8.f, 6.f, 7.f},
}};

const Band& BandOf(int level) {
  for (const Band& b : kBands)
    if (level <= b.lastLevel) return b;
  return kBands.back();
}

}  // namespace

void AiPlayer_Upgration::Awake() {
  Instance = Ref<AiPlayer_Upgration>(this);
  CurrentLevel = Global_Variable::CurrentLevel();
  Upgration_AiPlayer();
}

void AiPlayer_Upgration::Upgration_AiPlayer() {
  const Band& b = BandOf(CurrentLevel);
  Speed = b.speed;
  Angular_Speed = b.angularSpeed;
  Acceleration = b.acceleration;
  Range_When_AiDie = b.rangeWhenAiDie;
  Range_When_FireBullet = b.rangeWhenFireBullet;
  // The follow time is drawn before the normal time, so a seed gives the same pair every run.
  TimetoFollow = b.followDrawn ? Random::Range(b.followMin, b.followMax) : b.followMin;
  TimetoNormal = Random::Range(b.normalMin, b.normalMax);
}

}  // namespace ss
