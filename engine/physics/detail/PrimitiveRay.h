#pragma once
// Exact ray entry into Bullet's box, sphere and capsule shapes; used inside the physics module only.
#include <btBulletCollisionCommon.h>

namespace ss {

/// Fraction along `delta` (the segment is from + t * delta, t in [0, 1]) where a ray starting at `from`, both
/// in the shape's local frame, enters the shape; negative for a miss, for an entry beyond the segment's end,
/// and when `from` lies inside or on the shape. Capsules run along y, as MakeBulletShape builds them; other
/// shapes never hit.
btScalar RayEntryFraction(const btCollisionShape& shape, const btVector3& from, const btVector3& delta);

}  // namespace ss
