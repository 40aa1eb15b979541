#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"

namespace ss {
namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  int generation = 0;
};

AudioState& State() {
  // Never destroyed: a scene still loaded at exit unregisters here in any teardown order.
  static AudioState* s = new AudioState;
  return *s;
}

}  // namespace

AudioBackend& AudioSystem::Backend() { return *State().backend; }

void AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
  State().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  ++State().generation;
}

int AudioSystem::Generation() { return State().generation; }

}  // namespace ss
