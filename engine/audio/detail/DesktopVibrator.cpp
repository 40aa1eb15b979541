/*
 * Rumbles the first haptic device through SDL. Open hands out a Vibrator only after the device is
 * open and its rumble is initialised, so Play uses the handle unchecked, and Device undoes both
 * steps when destroyed.
 */
#include <SDL2/SDL.h>

#include "engine/audio/detail/Vibrator.h"

namespace ss::detail {

struct Vibrator::Device {
  SDL_Haptic* haptic = nullptr;

  ~Device() {
    SDL_HapticClose(haptic);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
};

std::unique_ptr<Vibrator> Vibrator::Open() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  SDL_Haptic* haptic = SDL_NumHaptics() > 0 ? SDL_HapticOpen(0) : nullptr;
  if (haptic && SDL_HapticRumbleInit(haptic) == 0) {
    auto device = std::make_unique<Device>();
    device->haptic = haptic;
    return std::unique_ptr<Vibrator>(new Vibrator(std::move(device)));
  }
  // No Device owns the handle on this path, so it is closed by hand.
  if (haptic) SDL_HapticClose(haptic);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  return nullptr;
}

Vibrator::Vibrator(std::unique_ptr<Device> device) : device_(std::move(device)) {}

Vibrator::~Vibrator() = default;

bool Vibrator::Play(int milliseconds, std::string* why) {
  if (SDL_HapticRumblePlay(device_->haptic, 0.75f, static_cast<Uint32>(milliseconds)) == 0) return true;
  *why = SDL_GetError();
  return false;
}

}  // namespace ss::detail
