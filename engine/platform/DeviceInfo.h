#pragma once
// Facts about the machine the game runs on.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ss {

/// Memory size, product name and package identifier of this device.
class DeviceInfo {
 public:
  /// Installed memory in megabytes (MiB); 0, logged, when the system does not say.
  static int64_t MemoryMegabytes();
  /// The product name read from `source` (the firmware's name of the machine), trimmed; "Desktop" when the
  /// file is missing or blank.
  static std::string ProductName(const std::filesystem::path& source = "/sys/class/dmi/id/product_name");
  /// This game's package identifier, from Config::Main().
  static std::string PackageId();
};

}  // namespace ss
