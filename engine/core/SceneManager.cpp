/*
 * Keeps the registered scene builders and the one active scene in a single function-local static.
 * A load request only records a name and a done flag; ApplyPendingLoad later takes both and lets
 * LoadNow do the switch. LoadNow moves the kept root objects into the new scene, destroys the old
 * one and then runs the builder.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace ss {
namespace {

struct Manager {
  std::vector<std::pair<std::string, SceneManager::Builder>> builders;
  std::unique_ptr<Scene> active;
  std::string pending;
  std::shared_ptr<bool> pendingDone;
  std::vector<Ref<GameObject>> kept;
};

Manager& M() {
  static Manager m;
  return m;
}

// The pointer leads into the builders vector, so it holds only until Register or Clear changes
// that list.
const SceneManager::Builder* FindBuilder(const std::string& name) {
  for (auto& [n, b] : M().builders)
    if (n == name) return &b;
  return nullptr;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
  for (auto& [n, b] : M().builders)
    if (n == name) {
      // Replacing in place keeps the scene's position, so a start scene registered again stays
      // first.
      b = std::move(builder);
      return;
    }
  M().builders.emplace_back(name, std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) { return FindBuilder(name) != nullptr; }

std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> names;
  for (auto& [n, b] : M().builders) names.push_back(n);
  return names;
}

void SceneManager::Clear() {
  M().active.reset();
  M().builders.clear();
  M().pending.clear();
  M().pendingDone.reset();
  M().kept.clear();
}

Scene& SceneManager::Active() {
  assert(M().active);
  return *M().active;
}

Scene* SceneManager::ActiveOrNull() { return M().active.get(); }

void SceneManager::LoadScene(const std::string& name) { LoadSceneAsync(name); }

AsyncLoad SceneManager::LoadSceneAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("LoadScene: no scene named \"" + name + "\" is registered; register its builder first");
    return {};
  }
  // A second request before the switch overwrites the first, whose flag then stays false for good.
  M().pending = name;
  M().pendingDone = std::make_shared<bool>(false);
  return AsyncLoad(M().pendingDone);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
  // LoadNow carries over roots only, so a child is detached first, with its world pose kept.
  if (object.parent()) object.transform().SetParent(nullptr, true);
  M().kept.emplace_back(&object);
}

bool SceneManager::LoadNow(const std::string& name) {
  const Builder* builder = FindBuilder(name);
  if (!builder) {
    Log::Error("LoadScene: no scene named \"" + name + "\" is registered; register its builder first");
    return false;
  }
  auto next = std::make_unique<Scene>(name);
  // Drops references that have gone null, because the loop below dereferences each one.
  std::erase_if(M().kept, [](const Ref<GameObject>& r) { return !r; });
  if (M().active)
    for (const Ref<GameObject>& keep : M().kept)
      if (!keep->destroyed() && !keep->parent()) M().active->MoveRootTo(*keep, *next);
  // The old scene goes first, so that its components' OnDestroy see the world they lived in.
  M().active.reset();
  // The new scene becomes active before its builder runs, so the builder can already reach it
  // through Active().
  M().active = std::move(next);
  Scene& scene = *M().active;
  scene.BeginBuild();
  (*builder)(scene);
  scene.EndBuild();
  return true;
}

bool SceneManager::ApplyPendingLoad() {
  if (M().pending.empty()) return false;
  // Both fields are emptied before the load, so a LoadScene call made by the builder or by an
  // OnDestroy survives as a new request for the next call.
  const std::string name = std::exchange(M().pending, {});
  auto done = std::exchange(M().pendingDone, nullptr);
  const bool ok = LoadNow(name);
  if (done) *done = ok;
  return ok;
}

}  // namespace ss
