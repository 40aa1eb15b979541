#pragma once
// Text files shipped with the game (levels, tables), found by name under the assets folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

/// Loads shipped text resources by name; the assets folder is set once at start-up. Main thread only.
class TextResources {
 public:
  /// Sets the assets folder searched by Find and Load.
  static void SetAssetsRoot(const std::filesystem::path& root);
  /// The assets folder; empty until SetAssetsRoot is called.
  static const std::filesystem::path& AssetsRoot();
  /// True for a non-empty name of ASCII letters, digits and underscores only.
  static bool IsValidName(std::string_view name);
  /// `<assets>/<name>.txt`, else `<assets>/<subfolder>/<name>.txt` with subfolders in name order;
  /// nullopt for an invalid name or when there is none.
  static std::optional<std::filesystem::path> Find(const std::string& name);
  /// The content of the resource `name` ("Level_7" -> levels/Level_7.txt); nullopt, logged, when the name is
  /// invalid or no such resource exists.
  static std::optional<std::string> Load(const std::string& name);
};

}  // namespace ss

// The name check is what keeps a resource name from ever becoming a path outside the assets folder: no
// separators, dots or other punctuation can appear in it.
