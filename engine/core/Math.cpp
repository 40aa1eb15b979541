/*
 * Builds, compares and takes apart rotations on top of glm, with degrees at the interface and
 * radians inside. Small thresholds and clamps catch inputs that would divide by zero or push asin
 * and acos out of range. EulerAngles undoes the exact multiplication order of Euler, so the two
 * must change together; RotateTowards is built from Angle and Slerp.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ss {

Quat Euler(float x, float y, float z) {
  const Quat qx = glm::angleAxis(x * kDegToRad, kRight);
  const Quat qy = glm::angleAxis(y * kDegToRad, kUp);
  const Quat qz = glm::angleAxis(z * kDegToRad, kForward);
  return qy * qx * qz;
}

Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

// -90 becomes 270 and 725 becomes 5; values within 0.0001 of 360 snap to 0, so rounding noise just
// below zero does not show up as nearly 360.
static float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  if (d < 0.f) d += 360.f;
  if (d >= 360.f - 1e-4f) d = 0.f;
  return d;
}

Vec3 EulerAngles(const Quat& qIn) {
  // Decompose q = qy * qx * qz: the rotation matrix's third row gives x, then y and z follow.
  const Quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // Column-major: m[col][row]. For R = Ry Rx Rz, R(1,2) = -sin x.
  const float sx = std::clamp(-m[2][1], -1.f, 1.f);
  // x ends up within -90..90 degrees, so Euler(100, 0, 0) comes back as (80, 180, 180), which is
  // the same rotation.
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1.f, 0.f, 0.f, 0.f);
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: pick any right that is perpendicular.
    r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the abs; the min keeps a dot product rounded above 1
  // from turning acos into NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
  return 2.f * std::acos(d) * kRadToDeg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // The tiny-angle test avoids a division by zero below. For rotations 90 degrees apart and a step
  // of 30, t is 1/3.
  if (angle <= maxDegrees || angle < 1e-4f) return glm::normalize(to);
  return Slerp(from, to, maxDegrees / angle);
}

Quat Slerp(const Quat& a, const Quat& bIn, float t) {
  t = std::clamp(t, 0.f, 1.f);
  Quat b = bIn;
  if (glm::dot(a, b) < 0.f) b = -b;
  return glm::normalize(glm::slerp(a, b, t));
}

float HeadingOf(const Vec3& d) {
  if (std::abs(d.x) < 1e-7f && std::abs(d.z) < 1e-7f) return 0.f;
  // x comes first so that 0 lies on +z: +x gives 90, and -x gives -90, wrapped to 270.
  return Wrap360(std::atan2(d.x, d.z) * kRadToDeg);
}

Vec3 DirectionOfHeading(float degrees) {
  const float a = degrees * kDegToRad;
  return {std::sin(a), 0.f, std::cos(a)};
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 Normalized(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-12f ? v / len : Vec3(0.f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::string FormatPosition(const Vec3& p) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

}  // namespace ss
