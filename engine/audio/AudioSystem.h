#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace ss {

/// The audio back end in use: the null one until the loop installs another.
class AudioSystem {
 public:
  /// The back end audio sources play through.
  static AudioBackend& Backend();
  /// Installs `backend` (null: back to the headless back end); sources allocate fresh channels.
  static void Install(std::unique_ptr<AudioBackend> backend);
  /// Counts installs, so that sources notice a new back end and take new channels.
  static int Generation();
};

}  // namespace ss
