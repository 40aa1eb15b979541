#pragma once
#include <cstdint>

namespace ss {

/// The one shared random generator of the whole game: seeded from entropy in play, from --seed in runs
/// that must repeat, and by tests.
class Random {
 public:
  /// A whole number drawn uniformly from [a, b); a when b <= a.
  static int Range(int a, int b);
  /// A decimal number drawn uniformly from [a, b], both ends included; works with a > b too.
  static float Range(float a, float b);
  /// Restarts the sequence from `seed`.
  static void Seed(uint64_t seed);
  /// Seeds from the operating system's entropy.
  static void SeedFromEntropy();
};

}  // namespace ss
