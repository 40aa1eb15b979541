#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/level/AiPlayer_Tutorial_Po.h"
#include "game/level/LayoutReader.h"

namespace ss {

/// Builds the level of "CurrentLevel" when the play scene loads: places the layout's objects one per
/// frame under the loading cover, reads the arena's boundaries, rebuilds the navigation mesh, places
/// the saved guard set (drawing and saving one when none is saved), activates the player of the saved
/// skin, lifts the cover and opens play.
class LevelGenerator : public Component {
 public:
  using TemplateRef = std::shared_ptr<const Template>;

  /// The scene's generator (set at its start).
  static Ref<LevelGenerator> Instance;

  Ref<NavMeshSurface> surface;                             // builds the navigation mesh on request
  Ref<GameObject> Level;                                   // parent of every placed object
  TemplateRef Aiplayer_Prefab;                             // the guard template
  Ref<GameObject> SceneLoadingPanel;                       // the loading cover
  std::vector<AiPlayer_Tutorial_Po> aiplayer_tutorial_po;  // one record per tutorial level
  Ref<GameObject> Player;                                  // the player object in use
  std::vector<Ref<GameObject>> Players;                    // one player object per skin
  std::vector<Ref<GameObject>> AiPlayers;                  // the living guards, in creation order
  std::vector<TemplateRef> Obstacles, Box_G, Box_Y, Others;
  std::vector<TemplateRef> All_Objs;
  int curentLevel = 0;
  float boundary_left = 0.f, boundary_right = 0.f, boundary_top = 0.f, boundary_down = 0.f;
  /// Objects placed so far and in all (the cover's progress bar reads them).
  int placedObjects = 0, totalObjects = 0;

  /// Creates the guards from the saved guard set, drawing a new one when none is saved or it is unreadable.
  void Instatiate_AiPlayer();
  /// Draws and saves a new guard set for `curentLevel`.
  void Total_AipLayers();
  /// The layout text of level `n` as the build uses it (trimmed); stores it under "Level_" + n.
  std::string LayoutFor(int n);

  void Awake() override;
  void Start() override;

 private:
  Sequence Level_Instantiate();
  std::string ShippedLayoutInstead(int n, const std::string& fault);
  void RemovePlacedObjects();
  const Template* FindTemplate(const std::string& name) const;
  void PlaceObject(const Template& t, const LayoutEntry& entry);
  void ReadBoundaries();
  std::optional<std::string> SavedGuardSetFault() const;
  bool InsideArena(const Vec3& position) const;
  void PlaceGuard(int i);
  void ActivatePlayer();
};

}  // namespace ss
