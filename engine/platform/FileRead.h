#pragma once
// Reading a whole file without exceptions: the standard streams throw from inside their buffers when a
// read fails (a directory, a vanished device), which would abort a start.
#include <filesystem>
#include <optional>
#include <string>

namespace ss {

/// The bytes of the regular file `file`; nullopt when it cannot be read, with `why` (if given) set to a
/// short reason ("it is a directory", "it does not exist", the system's error text). Never throws; any
/// thread.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace ss
