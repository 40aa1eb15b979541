#pragma once
#include <vector>

#include "engine/render/RenderFrame.h"

namespace ss {

/// Share of a sliced image's width and height, on each side, that holds its corners and edges.
inline constexpr float kSliceBorder = 0.25f;

/// Appends `quad` to `out` as nine quads whose four corners stay `corner` pixels square whatever the
/// quad's size [clamped to half its shorter side; <= 0 appends it unsliced]. The outer kSliceBorder of
/// the texture on each side maps onto the corners and edges; only the middle bands stretch. Runs per
/// sliced UI image per rendered frame.
void AppendNineSlice(const UiQuad& quad, float corner, std::vector<UiElement>& out);

}  // namespace ss
