#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace ss {

class Camera;
class GameObject;
class Mesh;
class Scene;
struct SurfaceMaterial;

/// Turns a scene into a RenderFrame: the active camera, the light, every visible mesh, line and
/// particle effect, and the UI. Keeps the GPU copies of meshes and textures, re-uploading a mesh only
/// when it changed and dropping it once its last user is gone. The meshes of static objects are collected
/// once and kept until a static object is marked, moved, shown or hidden; only moving objects are walked
/// every frame.
class SceneRenderer {
 public:
  /// Draws through `renderer`, which must outlive this object.
  explicit SceneRenderer(Renderer& renderer) : renderer_(renderer) {}
  SceneRenderer(const SceneRenderer&) = delete;
  ~SceneRenderer();
  /// Fills `frame` from `scene` for a screen of `screen` pixels.
  void Collect(const Scene& scene, Vec2 screen, RenderFrame& frame);

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> mesh;
    MeshHandle handle;
    uint64_t version = 0;
    bool used = false;
  };
  struct GpuTexture {
    std::weak_ptr<const Texture> texture;
    TextureHandle handle;
    uint64_t version = 0;
    bool used = false;
  };
  MeshHandle Upload(const std::shared_ptr<Mesh>& mesh);
  TextureHandle Upload(const std::shared_ptr<const Texture>& texture);
  Material Convert(const SurfaceMaterial& m);
  TextureHandle NamedTexture(const std::string& name);
  // Which parts of an object CollectParts reads.
  enum class Parts { All, Meshes, Others };
  void CollectParts(GameObject& o, RenderFrame& frame, Parts parts);
  void CollectStatic(const Scene& scene);
  void CollectMoving(GameObject& o, RenderFrame& frame);
  void CollectWorld(const Scene& scene, RenderFrame& frame);
  void CollectUi(const Scene& scene, Vec2 screen, RenderFrame& frame);
  void RenderTargets(RenderFrame& frame);
  void DropUnused();

  Renderer& renderer_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::map<std::string, TextureHandle> textures_;
  std::unordered_map<const Texture*, GpuTexture> runtimeTextures_;
  std::vector<const Camera*> targetCameras_;             // this frame's cameras that draw into textures
  std::map<std::string, TextureHandle> targetTextures_;  // what they drew, by texture name
  // Static objects as last collected: their draw items, the meshes those draw (held so their GPU copies
  // stay), and the objects among them whose other parts are read every frame.
  bool staticCollected_ = false;
  uint64_t staticChanges_ = 0;
  std::vector<DrawItem> staticItems_;
  std::vector<std::shared_ptr<const Mesh>> staticMeshes_;
  std::vector<Ref<GameObject>> staticLive_;
};

}  // namespace ss
