#pragma once
#include <vector>

#include "engine/nav/NavMesh.h"

namespace ss {

class NavMeshAgent;
class Scene;

/// The navigation mesh of the running level and the agents that walk on it.
class NavSystem {
 public:
  /// The current mesh (empty until a build succeeds).
  static const NavMesh& Mesh();
  /// Rebuilds the mesh from the active colliders of `scene`: Walkable ones are floor, Obstacle ones are
  /// carved out with the agent radius. Logs and leaves the old mesh empty on failure.
  static NavBuildStatus Build(const Scene& scene, const NavBuildSettings& settings);
  /// Wall time the last Build took, milliseconds: what a level load waits for it.
  static double LastBuildMs();
  /// How far the mesh lies above the surfaces it was built on (one voxel height), units.
  static float HeightBias();
  /// Drops the mesh (scene unload).
  static void Clear();
  /// Loop use, every frame after Update: moves every active, enabled agent in creation order.
  static void StepAgents(float dt);

 private:
  friend class NavMeshAgent;
  static void Register(NavMeshAgent& agent);
  static void Unregister(NavMeshAgent& agent);
};

}  // namespace ss
