#include "engine/core/Random.h"

#include <random>

namespace ss {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 gen{0x5eedu};
  return gen;
}

}  // namespace

int Random::Range(int a, int b) {
  if (b <= a) return a;
  std::uniform_int_distribution<int> dist(a, b - 1);
  return dist(Generator());
}

float Random::Range(float a, float b) {
  // Divide by the generator's maximum so that both ends can come out.
  const double u = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937_64::max());
  return static_cast<float>(a + (static_cast<double>(b) - a) * u);
}

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

void Random::SeedFromEntropy() {
  std::random_device rd;
  Generator().seed((static_cast<uint64_t>(rd()) << 32) ^ rd());
}

}  // namespace ss
