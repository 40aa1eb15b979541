#pragma once
// Collision layers: a body sits on one layer, ray casts pass a mask of the layers they may hit.
#include <cstdint>

namespace ss {

/// Layer of a body that was given none.
inline constexpr int kDefaultLayer = 0;
/// Layer that default ray casts pass through (detection volumes, bullets).
inline constexpr int kIgnoreRaycastLayer = 2;
/// Layer of pick targets (a tap target larger than the body it stands for): default ray casts pass through
/// it, only a cast whose mask names it sees it.
inline constexpr int kPickLayer = 3;
/// Number of layers; a layer is in [0, kLayerCount).
inline constexpr int kLayerCount = 32;
/// Mask holding only `layer` [limit: 0..31].
constexpr uint32_t LayerBit(int layer) { return 1u << layer; }
/// Mask of every layer.
inline constexpr uint32_t kAllLayersMask = ~0u;
/// Mask used by ray casts unless told otherwise: every layer but kIgnoreRaycastLayer and kPickLayer.
inline constexpr uint32_t kDefaultRaycastMask = ~(LayerBit(kIgnoreRaycastLayer) | LayerBit(kPickLayer));
/// Mask of a pick ray: the default layers and kPickLayer.
inline constexpr uint32_t kPickRaycastMask = kDefaultRaycastMask | LayerBit(kPickLayer);

}  // namespace ss
