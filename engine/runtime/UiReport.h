#pragma once
#include <nlohmann/json.hpp>

namespace ss {

class Scene;

/// The report's "ui" array: every named object under a canvas of `scene`, active or not, in scene order,
/// as {"name", "path" (names from the canvas down, joined by "/"), "active" (in the hierarchy),
/// "text" (its label's text or null), "screen" ([x, y, w, h] in window pixels, top-left origin, the rect
/// as drawn), "alpha" (the product of the fade groups on it and above it), "interactable" (buttons only,
/// else null)}.
nlohmann::json BuildUiReport(const Scene& scene);
/// Registers the "ui" report section over the active scene; the engine does this at start.
void RegisterUiReport();

}  // namespace ss
