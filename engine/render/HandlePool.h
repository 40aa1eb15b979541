#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/RenderHandles.h"

namespace ss {

/// Slot table behind RenderHandle: O(1) add, look-up and removal, with generation checks.
template <class Handle, class T>
class HandlePool {
 public:
  /// Stores `value` and returns its handle.
  Handle Add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.value = std::move(value);
    slot.live = true;
    return {index, slot.generation};
  }
  /// The value of a live handle, or null for a null or stale one.
  T* Get(Handle h) {
    if (h.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[h.index];
    return slot.live && slot.generation == h.generation ? &*slot.value : nullptr;
  }
  /// Read-only look-up.
  const T* Get(Handle h) const { return const_cast<HandlePool*>(this)->Get(h); }
  /// Removes and returns the value of a live handle; empty for a null or stale one.
  std::optional<T> Remove(Handle h) {
    if (!Get(h)) return std::nullopt;
    Slot& slot = slots_[h.index];
    std::optional<T> out = std::move(slot.value);
    slot.value.reset();
    slot.live = false;
    ++slot.generation;
    free_.push_back(h.index);
    return out;
  }
  /// Calls f(T&) for every live value.
  template <class F>
  void ForEach(F&& f) {
    for (Slot& slot : slots_)
      if (slot.live) f(*slot.value);
  }
  /// Number of live values.
  size_t Size() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    std::optional<T> value;
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace ss
