#pragma once
// The per-user folder where the game keeps its saved files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

/// A created data folder and whole-file access to names inside it.
class DataFolder {
 public:
  /// Resolves the folder (see ResolvePath) and creates it; nullopt, logged, when it cannot be resolved or
  /// made.
  static std::optional<DataFolder> Open(const std::filesystem::path& explicitDir = {});
  /// `explicitDir` when not empty (made absolute), else $XDG_DATA_HOME/shadowstep when that is absolute, else
  /// $HOME/.local/share/shadowstep; nullopt when none applies. Creates nothing.
  static std::optional<std::filesystem::path> ResolvePath(const std::filesystem::path& explicitDir);

  /// The folder the running game keeps its files in; null when none is set (runs kept in memory). Main
  /// thread; do not keep the pointer across SetMain.
  static const DataFolder* Main();
  /// Makes `folder` the one Main() returns; nullopt sets none.
  static void SetMain(std::optional<DataFolder> folder);

  /// The folder's absolute path.
  const std::filesystem::path& Path() const { return root_; }
  /// Where `relativeName` lives inside the folder; nullopt, logged, for an empty, absolute or ".." name.
  std::optional<std::filesystem::path> PathOf(const std::string& relativeName) const;
  /// Replaces the file atomically (temporary file, flush to disk, rename), creating subfolders; false,
  /// logged, on failure, leaving any earlier content intact.
  bool WriteWholeFile(const std::string& relativeName, std::string_view bytes) const;
  /// The file's bytes; nullopt when the name is rejected or the file is missing (logged only if unreadable).
  std::optional<std::string> ReadWholeFile(const std::string& relativeName) const;

 private:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  std::filesystem::path root_;
};

}  // namespace ss

// Names may contain subfolders ("saves/slot1.json") but never leave the folder; symbolic links placed inside
// it by the user are followed.
