#pragma once

namespace ss {

class Scene;

/// Adds the run's one ad manager to `scene` (an object kept across loads, with the house banner of the
/// game's skins); does nothing while a manager is alive. Called by "BootScene", the first scene of the
/// run.
void AddAdManager(Scene& scene);
/// Registers the report's "ads" key: banner state and unit, house-ad state and kind. Once at start-up.
void RegisterAdsReport();

}  // namespace ss
