#pragma once
#include <memory>

#include "engine/core/Template.h"

namespace ss {

/// A guard's bullet: tagged "bullet", a small trigger sphere on the ignore-ray-cast layer (sight rays,
/// sensors and cones pass through it), the flight component and a thin bright tracer along its forward axis.
std::shared_ptr<const Template> MakeBulletTemplate();

}  // namespace ss
