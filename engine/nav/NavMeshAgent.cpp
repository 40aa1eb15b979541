/*
 * Keeps a game object's transform and a motion on the navigation mesh in agreement. Each step
 * first takes over transform changes made elsewhere, then advances the motion and writes the
 * result back, lowered from mesh height to floor height. Until a warp has found a mesh point, the
 * agent counts as unplaced and stepping moves nothing.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"

namespace ss {

namespace {
// The mesh lies one voxel above the floor it was built on; objects stand on the floor itself.
Vec3 OnFloor(Vec3 meshPoint) { return meshPoint - Vec3(0.f, NavSystem::HeightBias(), 0.f); }
}  // namespace

bool NavMeshAgent::SetDestination(const Vec3& target) {
  const NavMesh& mesh = NavSystem::Mesh();
  // Syncing first makes the path start where the object stands now, not where the last step left
  // the motion.
  SyncFromTransform(mesh);
  destination_ = target;
  return motion_.SetDestination(mesh, target);
}

bool NavMeshAgent::CalculatePath(const Vec3& target, NavMeshPath& path) const {
  const NavMesh& mesh = NavSystem::Mesh();
  const Vec3 from = placed_ ? motion_.Position() : transform().position();
  NavPath p = mesh.FindPath(from, target);
  path.corners = std::move(p.corners);
  const bool complete = p.status == NavPath::Status::Complete && mesh.HasCompletePath(from, target);
  path.status = complete ? NavPath::Status::Complete : p.status;
  return complete;
}

bool NavMeshAgent::Warp(const Vec3& position) {
  const NavMesh& mesh = NavSystem::Mesh();
  if (!motion_.Warp(mesh, position)) return false;
  placed_ = true;
  transform().SetPosition(OnFloor(motion_.Position()));
  return true;
}

void NavMeshAgent::OnEnable() {
  NavSystem::Register(*this);
  // Forces a warp to the object's position even if it has not moved since the last step.
  placed_ = false;
  SyncFromTransform(NavSystem::Mesh());
}

void NavMeshAgent::OnDestroy() { NavSystem::Unregister(*this); }

void NavMeshAgent::SyncFromTransform(const NavMesh& mesh) {
  // With a height bias of 0.2, a motion at y 1.2 matches an object at y 1.0, so no warp follows.
  const Vec3 p = transform().position();
  // Code that moves the object (a respawn, a template placement) moves the agent with it.
  if (!placed_ || Distance(p, OnFloor(motion_.Position())) > 1e-3f) {
    if (motion_.Warp(mesh, p)) {
      placed_ = true;
      transform().SetPosition(OnFloor(motion_.Position()));
    }
  }
  motion_.SetRotation(transform().rotation());
}

void NavMeshAgent::Step(const NavMesh& mesh, float dt) {
  SyncFromTransform(mesh);
  if (!placed_) return;
  // Read before the step so the warning is logged on the change to blocked, not every frame.
  const bool wasBlocked = motion_.IsBlocked();
  motion_.Step(mesh, dt);
  transform().SetPositionAndRotation(OnFloor(motion_.Position()), motion_.Rotation());
  if (motion_.IsBlocked() && !wasBlocked) {
    Log::Warn("nav agent '" + gameObject().name() + "' at " + FormatPosition(transform().position()) +
              " cannot get on towards " + FormatPosition(destination_) +
              ": it made no progress on fresh paths and has dropped its path");
  }
}

}  // namespace ss
