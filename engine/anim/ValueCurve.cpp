/*
 * Keeps keys sorted by time without duplicates, so Evaluate can binary-search for the two keys
 * around a time and ease between them.
 */
#include "engine/anim/ValueCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace ss {

ValueCurve::ValueCurve(std::initializer_list<Key> keys) {
  for (const Key& k : keys) AddKey(k.time, k.value);
}

void ValueCurve::AddKey(float time, float value) {
  assert(std::isfinite(time) && "curve keys need a finite time");
  if (!std::isfinite(time)) return;
  const auto at =
      std::lower_bound(keys_.begin(), keys_.end(), time, [](const Key& k, float t) { return k.time < t; });
  // lower_bound finds the first key not earlier than time, so a duplicate can only sit here.
  if (at != keys_.end() && at->time == time) {
    at->value = value;
  } else {
    keys_.insert(at, Key{time, value});
  }
}

float ValueCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0.f;
  if (!(t > keys_.front().time)) return keys_.front().value;  // also catches NaN
  if (t >= keys_.back().time) return keys_.back().value;
  // The early returns leave t strictly inside the key range, so next has a key before it.
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), t, [](float time, const Key& k) { return time < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float u = (t - a.time) / (b.time - a.time);
  // From 0 to 10, u = 0.25 gives 10 * 0.0625 * 2.5 = 1.5625.
  return a.value + (b.value - a.value) * u * u * (3.f - 2.f * u);
}

float ValueCurve::EndTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

}  // namespace ss
