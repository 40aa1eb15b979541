/*
 * Rebuilds the one process-wide mesh, so each surface's build replaces the last.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavSystem.h"

namespace ss {

bool NavMeshSurface::BuildNavMesh() { return NavSystem::Build(gameObject().scene(), settings).IsOk(); }

}  // namespace ss
