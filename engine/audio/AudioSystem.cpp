/*
 * Keeps the current audio back end in a service locator, with a silent one as default, and counts
 * installs so a channel number from an earlier back end can be recognised as stale.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ServiceLocator.h"

namespace ss {
namespace {

using Installed = ServiceLocator<AudioBackend>;

int& InstallCount() {
  static int count = 0;
  return count;
}

}  // namespace

AudioBackend& AudioSystem::Backend() {
  return Installed::Get([] { return std::make_unique<NullAudioBackend>(); });
}

void AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
  Installed::Install(std::move(backend));
  ++InstallCount();
}

int AudioSystem::Generation() { return InstallCount(); }

}  // namespace ss
