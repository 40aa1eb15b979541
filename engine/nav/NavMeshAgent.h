#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavAgentMotion.h"
#include "engine/nav/NavMesh.h"

namespace ss {

/// A path planned by NavMeshAgent::CalculatePath.
struct NavMeshPath {
  /// Complete, Partial (the goal cannot be reached), or Failed.
  NavPath::Status status = NavPath::Status::Failed;
  /// Corner points, the agent's position first, the path's end last.
  std::vector<Vec3> corners;
};

/// Moves its object over the navigation mesh towards a destination, once per frame after Update:
/// accelerates to its speed, turns towards its direction of travel, stays on the mesh, stops within its
/// stopping distance. Setting the transform's position from code moves the agent there.
class NavMeshAgent : public Component {
 public:
  /// Top speed, units/s [limit: >= 0].
  float speed() const { return motion_.Params().speed; }
  /// Sets the top speed, units/s [limit: >= 0].
  void SetSpeed(float v) { motion_.Params().speed = v; }
  /// Turning speed, degrees/s.
  float angularSpeed() const { return motion_.Params().angularSpeed; }
  /// Sets the turning speed, degrees/s [limit: >= 0].
  void SetAngularSpeed(float v) { motion_.Params().angularSpeed = v; }
  /// Acceleration, units/s².
  float acceleration() const { return motion_.Params().acceleration; }
  /// Sets the acceleration, units/s² [limit: >= 0].
  void SetAcceleration(float v) { motion_.Params().acceleration = v; }
  /// Distance from the path's end at which the agent stops, units.
  float stoppingDistance() const { return motion_.Params().stoppingDistance; }
  /// Sets the stopping distance, units [limit: >= 0].
  void SetStoppingDistance(float v) { motion_.Params().stoppingDistance = v; }
  /// Body radius, units.
  void SetRadius(float v) { motion_.Params().radius = v; }

  /// Plans a path to the mesh point nearest `target` and follows it; false without a mesh or start point.
  bool SetDestination(const Vec3& target);
  /// The point last given to SetDestination (the agent walks to its nearest mesh point).
  Vec3 destination() const { return destination_; }
  /// Whether the agent is halted (it keeps its path).
  bool isStopped() const { return motion_.IsStopped(); }
  /// Halts the agent, keeping its path.
  void Stop() { motion_.Stop(); }
  /// Goes on along the kept path.
  void Resume() { motion_.Resume(); }
  /// Plans a path from the agent to `target` into `path`; true only when it is complete.
  bool CalculatePath(const Vec3& target, NavMeshPath& path) const;
  /// Corners of the current path: the agent's position first, the end last; empty without a path.
  std::vector<Vec3> pathCorners() const { return motion_.Corners(); }
  /// Whether the agent has a path it follows.
  bool hasPath() const { return motion_.HasPath(); }
  /// Velocity of the last step, units/s.
  Vec3 velocity() const { return motion_.Velocity(); }
  /// Length of the rest of the path, units.
  float remainingDistance() const { return motion_.RemainingDistance(); }
  /// Puts the agent (and its object) on the mesh point nearest `position` and drops its path.
  bool Warp(const Vec3& position);

  /// Each time it becomes enabled on an active object: joins the moving agents, placed at the object.
  void OnEnable() override;
  /// When it or its object is destroyed: leaves the moving agents.
  void OnDestroy() override;

 private:
  friend class NavSystem;
  void Step(const NavMesh& mesh, float dt);
  void SyncFromTransform(const NavMesh& mesh);

  NavAgentMotion motion_;
  Vec3 destination_{0.f};
  bool placed_ = false;
};

}  // namespace ss
