#pragma once
// The device's vibration motor: a rumble-capable haptic device on the desktop, navigator.vibrate in the
// browser. One file per target defines it.
#include <memory>
#include <string>

namespace ss::detail {

/// A vibration motor the audio back end drives.
class Vibrator {
 public:
  /// The device's motor, or null where it has none (normal on a desktop, so not logged).
  static std::unique_ptr<Vibrator> Open();
  /// Releases the motor.
  ~Vibrator();
  Vibrator(const Vibrator&) = delete;
  Vibrator& operator=(const Vibrator&) = delete;

  /// Vibrates at 75 % strength for `milliseconds` (> 0); false, with the reason in `*why`, when the device
  /// refused.
  bool Play(int milliseconds, std::string* why);

 private:
  struct Device;
  explicit Vibrator(std::unique_ptr<Device> device);
  std::unique_ptr<Device> device_;
};

}  // namespace ss::detail
