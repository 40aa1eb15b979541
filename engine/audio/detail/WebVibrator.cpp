// Browsers vibrate at one strength; where navigator.vibrate is missing (desktop browsers, iOS) the page
// has no motor.
#include <emscripten.h>

#include "engine/audio/detail/Vibrator.h"

namespace ss::detail {

struct Vibrator::Device {};

std::unique_ptr<Vibrator> Vibrator::Open() {
  if (!EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; })) return nullptr;
  return std::unique_ptr<Vibrator>(new Vibrator(std::make_unique<Device>()));
}

Vibrator::Vibrator(std::unique_ptr<Device> device) : device_(std::move(device)) {}

Vibrator::~Vibrator() = default;

bool Vibrator::Play(int milliseconds, std::string* why) {
  if (EM_ASM_INT({ return navigator.vibrate($0) ? 1 : 0; }, milliseconds)) return true;
  // Browsers refuse before the first tap and in frames the page does not show.
  *why = "the browser refused navigator.vibrate";
  return false;
}

}  // namespace ss::detail
