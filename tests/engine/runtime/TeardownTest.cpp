#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace ss {
namespace {

// Saves from its teardown, as game components may.
class SavesOnDestroy : public Component {
 public:
  void OnDestroy() override { Prefs::SetInt("closed", 1); }
};

// The process exits with a scene still loaded: its components unregister from the module registries
// while static objects are torn down, in whatever order they go.
TEST(Teardown, AProcessMayExitWithASceneStillLoaded) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SceneManager::Register("Left", [](Scene& scene) {
      GameObject& o = scene.CreateObject("Everything");
      o.AddComponent<Collider>(ColliderShape::Box({1, 1, 1}), true);
      o.AddComponent<NavMeshAgent>();
      o.AddComponent<AudioSource>();
      o.AddComponent<SavesOnDestroy>();
      GameObject& ui = scene.CreateObject("Canvas");
      ui.AddComponent<Canvas>();
      ui.AddComponent<EventSystem>();
    });
    SceneManager::LoadNow("Left");
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a sanitizer found a fault during teardown";
}

}  // namespace
}  // namespace ss
