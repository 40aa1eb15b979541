#include "game/level/GuardCountTable.h"

#include <array>

#include "engine/core/Random.h"

namespace ss {
namespace {

// A count band: levels from `fromLevel` up to the next band's start; each count is a or b, drawn evenly.
struct Band {
  int fromLevel;
  int firstA, firstB;
  int secondA, secondB;
};

constexpr std::array<Band, 15> kBands = {{
    {1, 2, 2, 0, 0},
    {5, 3, 3, 0, 0},
    {11, 4, 4, 0, 0},
    {15, 5, 5, 0, 0},
    {20, 5, 5, 1, 1},
    {25, 6, 6, 1, 1},
    {30, 6, 6, 2, 2},
    {38, 7, 7, 2, 2},
    {55, 6, 7, 3, 3},
    {67, 6, 6, 3, 3},
    {75, 6, 6, 4, 4},
    {85, 7, 7, 4, 4},
    {102, 8, 8, 4, 4},
    {115, 8, 8, 4, 5},
    {125, 9, 9, 4, 5},
}};

int Pick(int a, int b) { return a == b ? a : (Random::Range(0, 2) == 0 ? a : b); }

}  // namespace

std::pair<int, int> GuardCountTable::Draw(int n) {
  const Band* band = &kBands.front();
  for (const Band& b : kBands)
    if (n >= b.fromLevel) band = &b;
  const int first = Pick(band->firstA, band->firstB);
  const int second = Pick(band->secondA, band->secondB);
  return {first, second};
}

}  // namespace ss
