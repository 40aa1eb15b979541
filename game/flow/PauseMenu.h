#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ss {

/// The back key (Escape) in a level: game time stands still under the pause panel until Resume (or the
/// back key again); Home leaves for the home screen. Only while play runs and no other panel is up.
class PauseMenu : public Component {
 public:
  Ref<GameObject> PausePanel;  // the overlay with the Resume and Home buttons

  /// Stops game time and shows the panel.
  void Pause();
  /// Hides the panel and lets game time run again.
  void Resume();
  /// Lets game time run again and goes to the home screen under the loading cover.
  void Home();
  /// Whether the pause holds.
  bool paused() const;

  /// Every frame (game time running or not): the back key pauses or resumes.
  void Update() override;
  /// A scene left while paused must not leave the next one standing still.
  void OnDestroy() override;
};

}  // namespace ss
