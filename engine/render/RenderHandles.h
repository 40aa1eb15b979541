#pragma once
#include <cstdint>

namespace ss {

/// A renderer resource id: slot index plus generation; the default value is null and a destroyed
/// resource's handle goes stale (draws nothing) instead of reaching a reused slot.
template <class Tag>
struct RenderHandle {
  /// Slot in the renderer's table.
  uint32_t index = 0;
  /// Generation of the slot when the handle was made; 0 is never live.
  uint32_t generation = 0;
  /// Whether the handle was ever issued (it may still be stale).
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const RenderHandle&, const RenderHandle&) = default;
};

/// A mesh uploaded to the renderer.
using MeshHandle = RenderHandle<struct MeshTag>;
/// A texture uploaded to the renderer.
using TextureHandle = RenderHandle<struct TextureTag>;

}  // namespace ss
