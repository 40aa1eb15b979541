/*
 * Keeps one process-wide mesh and agent list behind static functions. Build turns a scene's
 * colliders into boxes and replaces the mesh, which StepAgents then hands to the registered
 * agents. The list holds plain pointers, so an agent must unregister before it is freed.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace ss {
namespace {

struct NavState {
  NavMesh mesh;
  float heightBias = 0.f;
  double lastBuildMs = 0.0;
  std::vector<NavMeshAgent*> agents;
};

NavState& State() {
  // Never destroyed: a scene still loaded at exit unregisters here in any teardown order.
  static NavState* s = new NavState;
  return *s;
}

}  // namespace

const NavMesh& NavSystem::Mesh() { return State().mesh; }

NavBuildStatus NavSystem::Build(const Scene& scene, const NavBuildSettings& settings) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<NavBox> walkable, obstacles;
  for (Collider* c : scene.FindObjectsOfType<Collider>()) {
    // Of the colliders left after this test, those with any area but Walkable become obstacles.
    if (!c->enabled() || c->navArea() == NavArea::None) continue;
    NavBox box;
    c->WorldBox(box.center, box.rotation, box.halfExtents);
    (c->navArea() == NavArea::Walkable ? walkable : obstacles).push_back(box);
  }
  State().heightBias = settings.cellHeight;
  NavBuildStatus status = State().mesh.Build(walkable, obstacles, settings);
  State().lastBuildMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return status;
}

double NavSystem::LastBuildMs() { return State().lastBuildMs; }

float NavSystem::HeightBias() { return State().heightBias; }

void NavSystem::Clear() {
  State().mesh = NavMesh();
  State().heightBias = 0.f;
}

void NavSystem::StepAgents(float dt) {
  NavState& s = State();
  const std::vector<NavMeshAgent*> agents = s.agents;  // a step may enable or destroy others
  // The live list is searched before the pointer is used: if agent 1's step unregisters and
  // destroys agent 2, the copy still holds 2 but the list does not, so it is skipped.
  for (NavMeshAgent* a : agents)
    if (std::find(s.agents.begin(), s.agents.end(), a) != s.agents.end() && a->isActiveAndEnabled())
      a->Step(s.mesh, dt);
}

void NavSystem::Register(NavMeshAgent& agent) {
  // An agent enabled again keeps its single entry and place; a duplicate would step it twice per
  // frame.
  if (std::find(State().agents.begin(), State().agents.end(), &agent) == State().agents.end())
    State().agents.push_back(&agent);
}

void NavSystem::Unregister(NavMeshAgent& agent) { std::erase(State().agents, &agent); }

}  // namespace ss
