#pragma once

namespace ss {

class Scene;

/// Registers the game's scenes; the first is where the game starts.
void RegisterGameScenes();
/// Builds "HomeScene": the level label and the play button.
void BuildHomeScene(Scene& scene);
/// Builds "PlayScene": camera rig, light, sounds, controller, generator with its templates, the
/// player objects, the HUD, the panels and the loading cover.
void BuildPlayScene(Scene& scene);

}  // namespace ss
