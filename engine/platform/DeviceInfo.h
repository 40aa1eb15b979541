#pragma once
// Facts about the machine the game runs on.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ss {

/// Memory size, product name and package identifier of this device.
class DeviceInfo {
 public:
  /// Memory in megabytes (MiB): the "deviceMemoryMb" setting when it holds a positive whole number (other
  /// values are logged and ignored), else the installed memory; 0, logged, when the system does not say.
  static int64_t MemoryMegabytes();
  /// Installed memory in megabytes (MiB), ignoring the setting; 0, logged, when the system does not say.
  static int64_t InstalledMemoryMegabytes();
  /// The game's product name from Config::Main() ("Shadowstep" unless set).
  static std::string AppName();
  /// The product name read from `source` (the firmware's name of the machine), trimmed; "Desktop" when the
  /// file is missing or blank.
  static std::string ProductName(const std::filesystem::path& source = "/sys/class/dmi/id/product_name");
  /// This game's package identifier, from Config::Main().
  static std::string PackageId();
};

}  // namespace ss
