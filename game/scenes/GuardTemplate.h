#pragma once
#include <memory>

#include "engine/core/Template.h"

namespace ss {

/// The guard: a navigation agent, a body collider tagged "Aiplayer", a detection volume on the
/// ignore-ray-cast layer, the guard components; child 0 the armed figure, children 1 and 2 the
/// right and left wall sensors, child 3 (the last) the vision cone, hidden at death.
std::shared_ptr<const Template> MakeGuardTemplate();

}  // namespace ss
