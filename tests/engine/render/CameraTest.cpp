/*
 * Checks that Camera::Main() follows the current scene state: it is the first camera in scene
 * order that is enabled on an active object, or null when there is none. The test switches objects
 * and components on and off and asks again after each change.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace ss {
namespace {

class MainCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene state is static, so it is cleared before and after the test; the empty builder yields
    // a scene without cameras.
    SceneManager::Clear();
    SceneManager::Register("Test", [](Scene&) {});
    SceneManager::LoadNow("Test");
  }
  void TearDown() override { SceneManager::Clear(); }
  Scene& scene() { return SceneManager::Active(); }
  Camera& MakeCamera(const char* name, GameObject* parent = nullptr) {
    return scene().CreateObject(name, parent).AddComponent<Camera>();
  }
};

// The game switches views by activating one of two child cameras; the one that draws must follow at once.
TEST_F(MainCamera, IsTheFirstActiveEnabledCameraInSceneOrderWhateverTheEnableOrder) {
  EXPECT_EQ(Camera::Main(), nullptr);
  GameObject& rig = scene().CreateObject("Rig");
  Camera& top = MakeCamera("Top", &rig);
  Camera& slant = MakeCamera("Slant", &rig);
  Camera& later = MakeCamera("Later");
  EXPECT_EQ(Camera::Main(), &top);

  top.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), &slant);
  slant.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &later);
  top.gameObject().SetActive(true);
  slant.SetEnabled(true);
  EXPECT_EQ(Camera::Main(), &top) << "scene order, not the order they were switched on";
  rig.SetActive(false);
  EXPECT_EQ(Camera::Main(), &later);

  scene().Destroy(later.gameObject());
  scene().FlushDestroyed();
  EXPECT_EQ(Camera::Main(), nullptr);
  // Makes top eligible again before the reload; with rig still inactive, the null below would
  // prove nothing.
  rig.SetActive(true);
  SceneManager::LoadNow("Test");
  EXPECT_EQ(Camera::Main(), nullptr) << "a camera of the unloaded scene";
}

}  // namespace
}  // namespace ss
