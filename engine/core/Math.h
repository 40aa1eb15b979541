#pragma once
// One set of math types for the whole code base, with the world's conventions:
// x right, y up, z forward, floor at y = 0; a heading h in degrees runs clockwise
// from +z seen from above, direction (sin h, 0, cos h).
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ss {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// +z, the forward axis of an unrotated object.
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
/// +y, the up axis.
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
/// +x, the right axis of an unrotated object.
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

/// Rotation from Euler angles in degrees, applied z, then x, then y; Euler(0, h, 0) turns +z to heading h.
Quat Euler(float x, float y, float z);
/// Rotation from Euler angles in degrees (x, y, z), applied z, then x, then y.
Quat Euler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360); the inverse of Euler().
Vec3 EulerAngles(const Quat& q);
/// Rotation of `degrees` about `axis` (normalised inside); positive about +y turns towards the right.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible; identity for a zero
/// forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Angle in degrees between two rotations, in [0, 180].
float Angle(const Quat& a, const Quat& b);
/// Turns `from` towards `to` by at most `maxDegrees` (degrees, >= 0); reaches `to` when closer.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Spherical interpolation from a to b, t clamped to [0, 1], along the shorter arc.
Quat Slerp(const Quat& a, const Quat& b, float t);
/// Heading in degrees [0, 360) of a direction's floor projection; 0 for a vertical or zero vector.
float HeadingOf(const Vec3& direction);
/// Floor direction (sin h, 0, cos h) of heading h in degrees.
Vec3 DirectionOfHeading(float degrees);
/// Distance between two points.
float Distance(const Vec3& a, const Vec3& b);
/// The vector scaled to length 1; zero stays zero.
Vec3 Normalized(const Vec3& v);
/// Linear interpolation a + (b - a) * t, t unclamped.
float Lerp(float a, float b, float t);
/// "(x, y, z)" with two decimals: how log lines name a position.
std::string FormatPosition(const Vec3& p);
/// Degrees to radians.
inline constexpr float kDegToRad = 0.017453292519943295f;
/// Radians to degrees.
inline constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace ss
