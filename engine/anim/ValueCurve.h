#pragma once
#include <initializer_list>
#include <vector>

namespace ss {

/// A value over time through keys with zero slope: Hermite ease between neighbours, flat at every key.
class ValueCurve {
 public:
  /// One key: `value` at `time` (seconds, or any unit the user picks).
  struct Key {
    float time = 0.f;
    float value = 0.f;
  };

  /// An empty curve; it evaluates to 0.
  ValueCurve() = default;
  /// A curve through `keys`, in any order; a later key replaces an earlier one at the same time.
  ValueCurve(std::initializer_list<Key> keys);

  /// Adds a key, keeping keys sorted by time; replaces the value of a key at exactly `time`.
  void AddKey(float time, float value);
  /// Value at `t`: the first key's value before it, the last key's after it, 0 when empty.
  float Evaluate(float t) const;
  /// Time of the last key; 0 when empty.
  float EndTime() const;
  /// Keys sorted by time.
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace ss

// Between keys a and b, with u = (t - a.time) / (b.time - a.time), the value is
// a.value + (b.value - a.value) * (3u^2 - 2u^3): the cubic Hermite with both tangents zero, so the
// midpoint in time is the mean of the two values and the curve rests at each key.
