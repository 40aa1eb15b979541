#include "engine/nav/NavAgentMotion.h"

#include <algorithm>
#include <cmath>

namespace ss {

namespace {

// Distances below this count as "at the point", units.
constexpr float kArriveEpsilon = 1e-3f;
// A step that covers less than this share of its travel is a stalled one.
constexpr float kProgressShare = 0.5f;
// Stalled game seconds before a fresh path is planned, and fresh paths before the agent gives up.
constexpr float kStallSeconds = 0.25f;
constexpr int kMaxReplans = 3;

float MoveTowards(float value, float target, float maxDelta) {
  if (std::abs(target - value) <= maxDelta) return target;
  return value + std::copysign(maxDelta, target - value);
}

Vec3 Flat(Vec3 v) { return {v.x, 0.f, v.z}; }

}  // namespace

bool NavAgentMotion::Warp(const NavMesh& mesh, Vec3 position) {
  auto onMesh = mesh.NearestPointAnywhere(position);
  if (!onMesh) return false;
  position_ = *onMesh;
  polyRef_ = 0;
  ResetPath();
  return true;
}

bool NavAgentMotion::SetDestination(const NavMesh& mesh, Vec3 destination) {
  goal_ = destination;
  replans_ = 0;
  return Replan(mesh);
}

bool NavAgentMotion::Replan(const NavMesh& mesh) {
  // Planning to the raw point lets the path say Partial when that point itself cannot be reached.
  NavPath path = mesh.FindPath(position_, goal_);
  if (path.status == NavPath::Status::Failed) {
    ResetPath();
    return false;
  }
  destination_ = path.goal;
  pathStatus_ = path.status;
  blocked_ = false;
  stalledFor_ = 0.f;
  // The first corner is the start, i.e. where the agent already is.
  corners_.assign(path.corners.begin() + (path.corners.size() > 1 ? 1 : 0), path.corners.end());
  return true;
}

void NavAgentMotion::ResetPath() {
  corners_.clear();
  velocity_ = Vec3(0.f);
  blocked_ = false;
  stalledFor_ = 0.f;
}

float NavAgentMotion::RemainingDistance() const {
  float total = 0.f;
  Vec3 at = position_;
  for (const Vec3& c : corners_) {
    total += Distance(at, c);
    at = c;
  }
  return total;
}

std::vector<Vec3> NavAgentMotion::Corners() const {
  if (corners_.empty()) return {};
  std::vector<Vec3> all;
  all.reserve(corners_.size() + 1);
  all.push_back(position_);
  all.insert(all.end(), corners_.begin(), corners_.end());
  return all;
}

float NavAgentMotion::NextSpeed(float remaining, float dt) const {
  const float current = glm::length(velocity_);
  const float accel = params_.acceleration;
  const float toStop = std::max(0.f, remaining - params_.stoppingDistance);
  const float braking = accel > 0.f ? std::sqrt(2.f * accel * toStop) : params_.speed;
  const float desired = std::max(0.f, std::min(params_.speed, braking));
  return accel > 0.f ? MoveTowards(current, desired, accel * dt) : desired;
}

Vec3 NavAgentMotion::WalkCorners(const NavMesh& mesh, float travel, Vec3& heading) {
  Vec3 at = position_;
  heading = corners_.front() - position_;
  while (travel > 0.f) {
    const Vec3 corner = corners_.front();
    const Vec3 toCorner = corner - at;
    const float d = glm::length(toCorner);
    if (d > kArriveEpsilon) heading = toCorner;
    if (d > travel) return mesh.MoveAlongSurface(at, at + toCorner * (travel / d), polyRef_);
    const Vec3 reached = mesh.MoveAlongSurface(at, corner, polyRef_);
    if (Distance(Flat(reached), Flat(corner)) > kArriveEpsilon) return reached;  // stopped short: keep it
    travel -= d;
    at = reached;
    if (corners_.size() == 1) break;  // keep the end so arrival is judged by distance
    corners_.erase(corners_.begin());
  }
  return at;
}

void NavAgentMotion::TrackProgress(const NavMesh& mesh, float moved, float travel, float dt) {
  if (moved >= kProgressShare * travel) {
    stalledFor_ = 0.f;
    replans_ = 0;
    return;
  }
  stalledFor_ += dt;
  if (stalledFor_ < kStallSeconds) return;
  if (replans_ < kMaxReplans && Replan(mesh)) {
    ++replans_;
    return;
  }
  ResetPath();
  blocked_ = true;
}

void NavAgentMotion::Step(const NavMesh& mesh, float dt) {
  if (!(dt > 0.f)) return;
  if (corners_.empty() || stopped_) {
    velocity_ = Vec3(0.f);
    return;
  }
  const float remaining = RemainingDistance();
  if (remaining <= params_.stoppingDistance + kArriveEpsilon) {
    ResetPath();
    return;
  }
  const float speed = NextSpeed(remaining, dt);
  // Never walk past the stopping distance, so the braking curve's last step lands on it.
  const float travel = std::min(speed * dt, remaining - params_.stoppingDistance);
  if (!(travel > 0.f)) {
    velocity_ = Vec3(0.f);
    return;
  }
  Vec3 heading;
  const Vec3 reached = WalkCorners(mesh, travel, heading);
  velocity_ = (reached - position_) / dt;
  const float moved = Distance(reached, position_);
  position_ = reached;

  const Vec3 flatHeading = Flat(heading);
  if (glm::length(flatHeading) > kArriveEpsilon)
    rotation_ = RotateTowards(rotation_, LookRotation(flatHeading), params_.angularSpeed * dt);
  if (RemainingDistance() <= params_.stoppingDistance + kArriveEpsilon) {
    ResetPath();
    return;
  }
  TrackProgress(mesh, moved, travel, dt);
}

}  // namespace ss
