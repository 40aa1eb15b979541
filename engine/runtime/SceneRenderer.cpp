/*
 * Builds the draw lists of one frame from a scene and keeps the GPU copies they refer to. Collect
 * reads the main camera, joins the kept static items with a fresh walk of the moving objects,
 * renders the texture cameras from that world, and then adds the UI and the banner. The order
 * matters: UI quads look up the textures those cameras have just filled. Uploads mark their cache
 * entry as used, and DropUnused reads and clears these marks, so it has to run last.
 */
#include "engine/runtime/SceneRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/BannerSlot.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NineSlice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/runtime/BannerOverlay.h"
#include "engine/ui/UiDrawList.h"

namespace ss {
namespace {

// Parts whose drawing changes without their object being moved, shown or hidden.
bool ChangesByItself(const Component& c) {
  // These types must match the branches of CollectParts that Parts::Others reaches: a type handled
  // there but missing here would not be read on a static object.
  return dynamic_cast<const LineRenderer*>(&c) || dynamic_cast<const ParticleSystem*>(&c) ||
         dynamic_cast<const Camera*>(&c) || dynamic_cast<const Light*>(&c);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
  for (auto& [key, m] : meshes_) renderer_.DestroyMesh(m.handle);
  // NamedTexture also stores empty handles, for names that gave no image.
  for (auto& [name, t] : textures_)
    if (t) renderer_.DestroyTexture(t);
  for (auto& [key, t] : runtimeTextures_) renderer_.DestroyTexture(t.handle);
}

TextureHandle SceneRenderer::NamedTexture(const std::string& name) {
  if (name.empty()) return {};
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  const TextureImage img = ProceduralTextures::Make(name);
  const TextureHandle h =
      img.width > 0 ? renderer_.CreateTexture(img.width, img.height, img.rgba.data(), img.repeat, img.smooth)
                    : TextureHandle{};
  // Stored even when empty, so a name without an image is not generated again on each use.
  textures_[name] = h;
  return h;
}

// Static draw items keep the result, so a changed material on a static object shows only after the
// next CollectStatic.
Material SceneRenderer::Convert(const SurfaceMaterial& m) {
  Material out;
  out.color = m.color;
  out.texture = NamedTexture(m.texture);
  out.textureOffset = m.textureOffset;
  out.textureScale = m.textureScale;
  out.transparent = m.transparent;
  out.unlit = m.unlit;
  out.castsShadows = m.castsShadows;
  return out;
}

MeshHandle SceneRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  // A mesh seen for the first time gets a blank entry whose weak pointer also counts as expired;
  // the handle test tells it from a stale one.
  if (g.mesh.expired() && g.handle) {  // a new mesh at the address of a freed one
    renderer_.DestroyMesh(g.handle);
    g = GpuMesh{};
  }
  if (!g.handle) {
    g.handle = renderer_.CreateMesh(mesh->data(), mesh->dynamic());
    g.version = mesh->version();
    g.mesh = mesh;
  } else if (g.version != mesh->version()) {
    renderer_.UpdateMesh(g.handle, mesh->data());
    g.version = mesh->version();
  }
  g.used = true;
  return g.handle;
}

TextureHandle SceneRenderer::Upload(const std::shared_ptr<const Texture>& texture) {
  // A texture without a size gets no cache entry; it is uploaded on the first call after it has
  // one.
  if (texture->width() <= 0) return {};
  GpuTexture& g = runtimeTextures_[texture.get()];
  if (g.texture.expired() && g.handle) {  // a new texture at the address of a freed one
    renderer_.DestroyTexture(g.handle);
    g = GpuTexture{};
  }
  if (!g.handle) {
    g.handle =
        renderer_.CreateTexture(texture->width(), texture->height(), texture->rgba().data(), false, true);
    g.texture = texture;
  } else if (g.version != texture->version()) {
    renderer_.UpdateTexture(g.handle, texture->width(), texture->height(), texture->rgba().data());
  }
  g.version = texture->version();
  g.used = true;
  return g.handle;
}

void SceneRenderer::CollectParts(GameObject& o, RenderFrame& frame, Parts parts) {
  for (const auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
      const MeshFilter* f = o.GetComponent<MeshFilter>();
      if (parts == Parts::Others || !f || !f->mesh || f->mesh->triangles().empty()) continue;
      frame.items.push_back({Upload(f->mesh), Convert(r->material), o.transform().localToWorldMatrix(),
                             r->queue, o.isStaticInHierarchy()});
    } else if (parts == Parts::Meshes) {
      // Stands after the mesh branch, so a Meshes pass fills only frame.items and leaves all other
      // parts alone.
      continue;
    } else if (auto* line = dynamic_cast<LineRenderer*>(c.get())) {
      if (line->positionCount() >= 2)
        frame.lines.push_back({line->positions(), line->width, Convert(line->material)});
    } else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
      if (!ps->isPlaying()) continue;
      ParticleBatch batch;
      batch.blend = ps->blend;
      ps->Collect(batch.particles);
      frame.particles.push_back(std::move(batch));
    } else if (auto* cam = dynamic_cast<Camera*>(c.get())) {
      // Only noted here, because the camera can be rendered only once the whole world has been
      // collected.
      if (!cam->targetTexture.empty()) targetCameras_.push_back(cam);
    } else if (auto* light = dynamic_cast<Light*>(c.get())) {
      // Each light read writes the same fields, so the last one wins; lights on moving objects are
      // read after those on static ones.
      frame.light.direction = o.transform().forward();
      frame.light.color = light->color;
      frame.light.ambient = light->ambient;
      frame.light.shadows = Light::shadows;
      frame.light.shadowStrength = light->shadowStrength;
    }
  }
}

// Static subtrees are walked again only after a static piece was marked, moved, shown or hidden: their
// meshes become draw items kept as they are, and the few objects in them whose parts change by themselves
// (lines, particles, cameras, lights) are listed to be read every frame.
void SceneRenderer::CollectStatic(const Scene& scene) {
  // Read before the walk, so a change counted during it leads to another collection on the next
  // frame.
  staticChanges_ = GameObject::staticChanges();
  staticCollected_ = true;
  staticMeshes_.clear();
  staticLive_.clear();
  RenderFrame kept;
  scene.ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy() || !o.isStaticInHierarchy()) return;
    CollectParts(o, kept, Parts::Meshes);
    // Later frames reuse the draw items without calling Upload, so nothing marks these meshes as
    // used. Holding them keeps their weak pointers from expiring, and with that DropUnused leaves
    // their GPU copies in place.
    if (const MeshFilter* f = o.GetComponent<MeshFilter>(); f && f->mesh) staticMeshes_.push_back(f->mesh);
    if (std::any_of(o.components().begin(), o.components().end(),
                    [](const auto& c) { return ChangesByItself(*c); }))
      staticLive_.emplace_back(o);
  });
  staticItems_ = std::move(kept.items);
}

// Moving objects are read every frame; a static subtree is left to the kept items.
void SceneRenderer::CollectMoving(GameObject& o, RenderFrame& frame) {
  if (!o.activeInHierarchy() || o.isStatic()) return;
  CollectParts(o, frame, Parts::All);
  for (Transform* child : o.transform().children()) CollectMoving(child->gameObject(), frame);
}

void SceneRenderer::CollectWorld(const Scene& scene, RenderFrame& frame) {
  // The flag covers the first frame, when the counter may still be 0 and so equal the initial
  // staticChanges_.
  if (!staticCollected_ || staticChanges_ != GameObject::staticChanges()) CollectStatic(scene);
  frame.items.insert(frame.items.end(), staticItems_.begin(), staticItems_.end());
  for (const Ref<GameObject>& o : staticLive_)
    if (o && o->activeInHierarchy()) CollectParts(*o, frame, Parts::Others);
  for (GameObject* root : scene.roots()) CollectMoving(*root, frame);
}

void SceneRenderer::CollectUi(const Scene& scene, Vec2 screen, RenderFrame& frame) {
  std::vector<UiDrawCommand> commands;
  CollectUiDrawList(scene, commands);
  // On a screen 960 pixels high, a rect from y 100 to y 150 gets its top at 960 - 150 = 810 and a
  // height of 50.
  for (const UiDrawCommand& c : commands) {
    // UI rects have a bottom-left origin; the renderer's pixels start at the top-left.
    const PixelRect rect{c.rect.min.x, screen.y - c.rect.max.y, c.rect.size().x, c.rect.size().y};
    if (c.kind == UiDrawCommand::Kind::Quad) {
      UiQuad q;
      q.rect = rect;
      q.color = c.color;
      // A sprite named like a camera's target texture shows that camera's picture, ahead of any
      // runtime or named texture. Entries stay in the map, so the last handle remains in use after
      // its camera stops drawing.
      if (auto target = targetTextures_.find(c.sprite); target != targetTextures_.end()) {
        q.texture = target->second;
        q.uvRect = {0.f, 1.f, 1.f, 0.f};  // render textures hold their bottom row first
      } else {
        q.texture = c.texture ? Upload(c.texture) : NamedTexture(c.sprite);
      }
      q.opacity = c.opacity;
      q.fill = c.radial ? c.fillAmount : 1.f;
      // A pie is cut by angle over the whole rect, which slicing would repeat in every part.
      if (c.radial)
        frame.ui.emplace_back(q);
      else
        AppendNineSlice(q, c.corner, frame.ui);
    } else {
      UiText t;
      t.text = c.text;
      t.rect = rect;
      // Rounds to the nearest whole size: 17.5 gives 18, while 0.3 gives 0 and is raised to 1.
      t.pixelSize = std::max(1, static_cast<int>(c.fontPixels + 0.5f));
      t.color = c.color;
      t.bold = c.bold;
      t.alignment = {c.align == TextAlign::Left ? 0.f : c.align == TextAlign::Right ? 1.f : 0.5f, 0.5f};
      t.opacity = c.opacity;
      frame.ui.emplace_back(t);
    }
  }
}

// Each texture camera sees the same world as the screen, from its own place and without shadows; the
// frame's UI is not collected yet, so none of it lands in the textures.
void SceneRenderer::RenderTargets(RenderFrame& frame) {
  if (targetCameras_.empty()) return;
  // The frame is lent to each camera in turn, so the screen's own values are saved here and put
  // back after the loop.
  const CameraView screenCamera = frame.camera;
  const Vec4 screenClear = frame.clearColor;
  const ShadowMode shadows = frame.light.shadows;
  frame.light.shadows = ShadowMode::Off;
  for (const Camera* cam : targetCameras_) {
    frame.camera = cam->view();
    frame.clearColor = cam->clearColor;
    targetTextures_[cam->targetTexture] =
        renderer_.RenderToTexture(cam->targetTexture, frame, cam->targetSize);
  }
  frame.camera = screenCamera;
  frame.clearColor = screenClear;
  frame.light.shadows = shadows;
}

// An entry goes only when it was not uploaded this frame and its owner is gone. A hidden object's
// living mesh therefore keeps its copy, and a handle uploaded for this frame's lists stays valid
// even if the owner has died since.
void SceneRenderer::DropUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.used && it->second.mesh.expired()) {
      renderer_.DestroyMesh(it->second.handle);
      it = meshes_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
  for (auto it = runtimeTextures_.begin(); it != runtimeTextures_.end();) {
    if (!it->second.used && it->second.texture.expired()) {
      renderer_.DestroyTexture(it->second.handle);
      it = runtimeTextures_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

void SceneRenderer::Collect(const Scene& scene, Vec2 screen, RenderFrame& frame) {
  frame.ClearLists();
  if (Camera* cam = Camera::Main()) {
    frame.camera = cam->view();
    frame.clearColor = cam->clearColor;
  }
  // Raw pointers, gathered anew by CollectWorld and used only within this call.
  targetCameras_.clear();
  CollectWorld(scene, frame);
  RenderTargets(frame);
  CollectUi(scene, screen, frame);
  if (const std::optional<ShownBanner> banner = BannerSlot::Visible())
    AppendBannerStrip(
        *banner, screen, [this](const std::string& name) { return NamedTexture(name); }, frame.ui);
  DropUnused();
}

}  // namespace ss
