#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/ObjectPhases.h"

namespace ss::test {

/// A scene stepped through the object phases of the frame loop at a fixed rate.
class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneManager::Clear();
    SceneManager::Register("Test", [](Scene&) {});
    SceneManager::LoadNow("Test");
  }
  void TearDown() override { SceneManager::Clear(); }
  std::vector<std::string> journal;  // outlives the scene, whose unload still writes to it
  Scene& scene() { return SceneManager::Active(); }

  void Step(int frames = 1, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) {
      Time::BeginFrame(dt);
      scene().RunFixedUpdate();
      RunObjectPhases(scene());
      SceneManager::ApplyPendingLoad();
    }
  }
};

/// Records its lifecycle calls into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string tag = "") : journal_(journal), tag_(tag) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& what) { journal_->push_back(tag_ + what); }
  std::vector<std::string>* journal_;
  std::string tag_;
};

}  // namespace ss::test
