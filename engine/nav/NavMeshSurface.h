#pragma once
#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace ss {

/// The level's navigation mesh builder: BuildNavMesh rebuilds the mesh over the placed colliders.
class NavMeshSurface : public Component {
 public:
  /// Build parameters (agent radius, cell size...).
  NavBuildSettings settings;
  /// Rebuilds the navigation mesh at once from the active colliders of this scene; true on success.
  bool BuildNavMesh();
};

}  // namespace ss
