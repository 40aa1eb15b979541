#include "engine/physics/detail/PrimitiveRay.h"

#include <algorithm>
#include <cmath>

namespace ss {
namespace {

constexpr btScalar kMiss = btScalar(-1);

// Entry of p + t d into the axis box |x_i| <= half_i; origin inside or on the box counts as a miss.
btScalar BoxEntry(const btVector3& half, const btVector3& p, const btVector3& d) {
  btScalar enter = 0;
  btScalar exit = 1;
  bool outside = false;
  for (int i = 0; i < 3; ++i) {
    outside = outside || std::fabs(p[i]) > half[i];
    if (d[i] == btScalar(0)) {
      if (std::fabs(p[i]) > half[i]) return kMiss;
      continue;
    }
    const btScalar inv = btScalar(1) / d[i];
    btScalar t0 = (-half[i] - p[i]) * inv;
    btScalar t1 = (half[i] - p[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return kMiss;
  }
  return outside ? enter : kMiss;
}

// Nearer root of a t^2 + 2 b t + c = 0 for an origin outside (c > 0) heading in (b < 0). The discriminant is
// passed as a * h, h = radius^2 - squared distance from the centre to the ray's line: unlike b^2 - a c, that
// keeps its precision on long grazing rays; the root is taken as c / (-b + sqrt(a h)) so that it does not
// cancel either.
btScalar NearRoot(btScalar a, btScalar b, btScalar c, btScalar h) {
  if (h < 0) return kMiss;
  const btScalar t = c / (-b + std::sqrt(a * h));
  return t <= 1 ? t : kMiss;
}

// Entry of p + t d into the ball of `radius` around `centre`; origin inside or on the ball counts as a miss.
btScalar SphereEntry(const btVector3& centre, btScalar radius, const btVector3& p, const btVector3& d) {
  const btVector3 m = p - centre;
  const btScalar c = m.length2() - radius * radius;
  const btScalar b = m.dot(d);
  if (c <= 0 || b >= 0) return kMiss;
  const btScalar a = d.length2();
  const btVector3 perpendicular = m - d * (b / a);
  return NearRoot(a, b, c, radius * radius - perpendicular.length2());
}

// Entry into a capsule around the y axis: the first of its side and its two end balls.
btScalar CapsuleEntry(btScalar radius, btScalar halfHeight, const btVector3& p, const btVector3& d) {
  const btVector3 axisPoint(0, btClamped(p.y(), -halfHeight, halfHeight), 0);
  if ((p - axisPoint).length2() <= radius * radius) return kMiss;
  btScalar best = kMiss;
  auto keep = [&best](btScalar t) {
    if (t >= 0 && (best < 0 || t < best)) best = t;
  };
  // The side, as an infinite cylinder in the xz plane, counts only between the end balls' centres.
  const btScalar a = d.x() * d.x() + d.z() * d.z();
  const btScalar b = p.x() * d.x() + p.z() * d.z();
  const btScalar c = p.x() * p.x() + p.z() * p.z() - radius * radius;
  if (a > 0 && c > 0 && b < 0) {
    const btScalar px = p.x() - d.x() * (b / a);
    const btScalar pz = p.z() - d.z() * (b / a);
    const btScalar t = NearRoot(a, b, c, radius * radius - (px * px + pz * pz));
    if (t >= 0 && std::fabs(p.y() + t * d.y()) <= halfHeight) keep(t);
  }
  keep(SphereEntry(btVector3(0, halfHeight, 0), radius, p, d));
  keep(SphereEntry(btVector3(0, -halfHeight, 0), radius, p, d));
  return best;
}

}  // namespace

btScalar RayEntryFraction(const btCollisionShape& shape, const btVector3& from, const btVector3& delta) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return BoxEntry(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, delta);
    case SPHERE_SHAPE_PROXYTYPE:
      return SphereEntry(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), from,
                         delta);
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      return CapsuleEntry(capsule.getRadius(), capsule.getHalfHeight(), from, delta);
    }
    default:
      return kMiss;
  }
}

}  // namespace ss
