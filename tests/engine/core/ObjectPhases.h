#pragma once
#include "engine/core/Scene.h"

namespace ss::test {

/// The object phases of one frame as the loop runs them after its fixed steps and input:
/// Start, Update, sequences, LateUpdate, removal of what was destroyed.
inline void RunObjectPhases(Scene& scene) {
  scene.RunStart();
  scene.RunUpdate();
  scene.RunSequences();
  scene.RunLateUpdate();
  scene.FlushDestroyed();
}

}  // namespace ss::test
