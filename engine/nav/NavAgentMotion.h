#pragma once
// One agent walking a NavMesh: path, speed, turning and arrival, stepped once per frame.
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace ss {

/// Movement parameters of an agent.
struct NavAgentParams {
  float speed = 3.5f;            ///< Top speed along the path, units/s [limit: >= 0]; 0 = stays in place.
  float angularSpeed = 120.f;    ///< Fastest turn towards the direction of travel, degrees/s [limit: >= 0].
  float acceleration = 8.f;      ///< Speed gained or lost per second, units/s² [limit: >= 0]; 0 = instant.
  float stoppingDistance = 0.f;  ///< Stops once the path's end is this near, units [limit: >= 0].
  float radius = 0.5f;           ///< Body radius, units; the mesh must be built with agentRadius >= this.
};

/// Simulates one agent moving on a NavMesh. Main thread only; the mesh is passed to each call.
class NavAgentMotion {
 public:
  /// Movement parameters; may be changed at any time and apply from the next Step.
  NavAgentParams& Params() { return params_; }
  /// Movement parameters.
  const NavAgentParams& Params() const { return params_; }

  /// Puts the agent on its nearest mesh point to `position` and drops its path; false without a mesh.
  bool Warp(const NavMesh& mesh, Vec3 position);
  /// Plans a path to the mesh point nearest `destination`; false (path dropped) when no path starts here.
  /// A partial path (point off the mesh or unreachable) still counts; the stopped flag stays as it is.
  bool SetDestination(const NavMesh& mesh, Vec3 destination);
  /// True once the agent gave up its path: it made no progress even along fresh paths. Cleared by the next
  /// SetDestination, Warp or ResetPath.
  bool IsBlocked() const { return blocked_; }
  /// Drops the path; the agent halts where it is.
  void ResetPath();
  /// Advances the agent by dt seconds along its path [limit: dt >= 0; 0 does nothing].
  void Step(const NavMesh& mesh, float dt);

  /// Halts the agent but keeps its path.
  void Stop() { stopped_ = true; }
  /// Goes on along the kept path.
  void Resume() { stopped_ = false; }
  /// True between Stop and Resume.
  bool IsStopped() const { return stopped_; }

  /// World position, on the mesh after Warp.
  Vec3 Position() const { return position_; }
  /// World rotation; forward is +z.
  Quat Rotation() const { return rotation_; }
  /// Sets the rotation, e.g. at spawn.
  void SetRotation(Quat rotation) { rotation_ = rotation; }
  /// Velocity of the last Step, units/s.
  Vec3 Velocity() const { return velocity_; }
  /// The mesh point the last SetDestination aimed at.
  Vec3 Destination() const { return destination_; }

  /// True from SetDestination until arrival or ResetPath.
  bool HasPath() const { return !corners_.empty(); }
  /// Status of the current path; Failed when there is none.
  NavPath::Status PathStatus() const { return HasPath() ? pathStatus_ : NavPath::Status::Failed; }
  /// Length of the rest of the path, units; 0 without a path.
  float RemainingDistance() const;
  /// Corners of the rest of the path: first = current position, last = end of the path; empty without a path.
  std::vector<Vec3> Corners() const;

 private:
  float NextSpeed(float remaining, float dt) const;
  Vec3 WalkCorners(const NavMesh& mesh, float travel, Vec3& heading);
  bool Replan(const NavMesh& mesh);
  void TrackProgress(const NavMesh& mesh, float moved, float travel, float dt);

  NavAgentParams params_;
  Vec3 position_{0.f};
  Quat rotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 velocity_{0.f};
  Vec3 destination_{0.f};
  Vec3 goal_{0.f};  // the point given to SetDestination, kept for re-planning
  bool stopped_ = false;
  bool blocked_ = false;
  float stalledFor_ = 0.f;     // game seconds of steps that fell well short of their travel
  int replans_ = 0;            // fresh paths taken since the last step that made progress
  std::vector<Vec3> corners_;  // corners still ahead, nearest first; the current position is not stored
  NavPath::Status pathStatus_ = NavPath::Status::Failed;
  NavPolyRef polyRef_ = 0;
};

}  // namespace ss

// Speed follows a braking curve, min(speed, sqrt(2 * acceleration * distance left before the stopping
// distance)), reached at most `acceleration` per second, so the agent slows down in time and comes to rest
// exactly at the stopping distance. Each step walks that far along the corner polyline, one leg at a time
// over the mesh surface, so corners are never cut into walls; a corner is passed only once the surface
// move really got there. A step that falls well short of its travel (a notch at a pillar corner, a
// position moved by hand) counts as a stall: after a short stall the path is planned afresh from where
// the agent stands, and an agent that still cannot move after a few fresh paths gives up and says so.
// Rotation lags behind the direction of travel.
