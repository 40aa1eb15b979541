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

/// Draws its object's MeshFilter mesh with a material, in a render queue. On a static object (or under one)
/// its mesh, material and place are read when it is shown or moved, not every frame.
class MeshRenderer : public Component {
 public:
  /// The surface.
  SurfaceMaterial material;
  /// The pass: opaque, floor decal or transparent.
  RenderQueue queue = RenderQueue::Opaque;

  /// Counts a static piece coming into view, so the scene renderer collects static pieces again.
  void OnEnable() override;
  /// Counts a static piece leaving the view (hidden, switched off or destroyed).
  void OnDisable() override;
};

}  // namespace ss
