#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SurfaceMaterial.h"

namespace ss {

/// Holds the mesh that the MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  /// The mesh (shared; a run-time mesh may change every frame).
  std::shared_ptr<Mesh> mesh;
};

/// Draws its object's MeshFilter mesh with a material, in a render queue.
class MeshRenderer : public Component {
 public:
  /// The surface.
  SurfaceMaterial material;
  /// The pass: opaque, floor decal or transparent.
  RenderQueue queue = RenderQueue::Opaque;
};

}  // namespace ss
