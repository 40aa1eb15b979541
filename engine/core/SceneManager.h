#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ss {

class GameObject;
class Scene;

/// Tells whether an asynchronous scene load has switched scenes yet.
class AsyncLoad {
 public:
  AsyncLoad() = default;
  explicit AsyncLoad(std::shared_ptr<bool> done) : done_(std::move(done)) {}
  /// True once the new scene is the active one.
  bool isDone() const { return done_ && *done_; }

 private:
  std::shared_ptr<bool> done_;
};

/// The registry of scene builders and the one active scene. Loads switch at a frame boundary.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  /// Registers (or replaces) the builder of the scene `name`; the first registered is the start scene.
  static void Register(const std::string& name, Builder builder);
  /// Whether a scene `name` is registered.
  static bool IsRegistered(const std::string& name);
  /// The registered names in order of registration.
  static std::vector<std::string> RegisteredNames();
  /// Forgets every registration and unloads the active scene.
  static void Clear();

  /// The active scene; asserts that one is loaded.
  static Scene& Active();
  /// The active scene or null.
  static Scene* ActiveOrNull();
  /// Requests the scene `name` at the end of this frame; an unknown name is refused with a log line.
  static void LoadScene(const std::string& name);
  /// Requests the scene `name` to be loaded and switched to at the next frame boundary.
  static AsyncLoad LoadSceneAsync(const std::string& name);
  /// Keeps the root `object` (moved to the roots when it has a parent) across scene loads.
  static void DontDestroyOnLoad(GameObject& object);

  /// Loop use: unloads the active scene and builds `name` at once; false for an unknown name.
  static bool LoadNow(const std::string& name);
  /// Loop use: performs a requested load, if any; true when the scene changed.
  static bool ApplyPendingLoad();
};

}  // namespace ss
