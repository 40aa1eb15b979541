#pragma once

namespace ss {

class Scene;

/// Builds "HomeScene": the menu with the level and the coins, the settings panel, the skin shop, the
/// loading cover, and the skin in use standing on a stage behind the menu.
void BuildHomeScene(Scene& scene);

}  // namespace ss
