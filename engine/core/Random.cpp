#include "engine/core/Random.h"

#include <random>

namespace ss {
namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 gen{0x5eedu};
  return gen;
}

}  // namespace

// Lemire's nearly divisionless reduction, written out rather than left to std::uniform_int_distribution:
// each standard library reduces in its own way, and a seed must give the same session on the desktop
// and in the browser. These are the draws GCC's library makes.
int Random::Range(int a, int b) {
  if (b <= a) return a;
  using Wide = unsigned __int128;
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  Wide product = static_cast<Wide>(Generator()()) * range;
  auto low = static_cast<uint64_t>(product);
  if (low < range) {
    const uint64_t threshold = -range % range;
    while (low < threshold) {
      product = static_cast<Wide>(Generator()()) * range;
      low = static_cast<uint64_t>(product);
    }
  }
  return static_cast<int>(a + static_cast<int64_t>(product >> 64));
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
