/*
 * Turns a resource name into a .txt file under one shared root folder and reads it. Find looks in
 * the root, then in its direct subfolders; Load repeats Find's checks to log which one failed,
 * then reads the file found. SetAssetsRoot has to come first, since an empty root makes both
 * return nothing.
 */
#include "engine/platform/TextResources.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

namespace ss {

namespace fs = std::filesystem;

namespace {

fs::path& Root() {
  static fs::path root;
  return root;
}

bool IsRegularFile(const fs::path& file) {
  std::error_code ec;
  // The error_code form turns a missing or unreachable file into false, where the other form would
  // throw.
  return fs::is_regular_file(file, ec);
}

}  // namespace

void TextResources::SetAssetsRoot(const fs::path& root) { Root() = root; }

const fs::path& TextResources::AssetsRoot() { return Root(); }

bool TextResources::IsValidName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::optional<fs::path> TextResources::Find(const std::string& name) {
  if (!IsValidName(name) || Root().empty()) return std::nullopt;
  const std::string fileName = name + ".txt";
  if (IsRegularFile(Root() / fileName)) return Root() / fileName;
  std::vector<fs::path> folders;
  std::error_code ec;
  // Goes one level deep only. A listing error ends the loop without an exception, and the folders
  // gathered so far are still searched.
  for (fs::directory_iterator it(Root(), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) folders.push_back(it->path());
  }
  // Directory listings come in no particular order; sorting makes a name present in two folders
  // resolve to the same file each time, "levels" before "tables".
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    if (IsRegularFile(folder / fileName)) return folder / fileName;
  }
  return std::nullopt;
}

std::optional<std::string> TextResources::Load(const std::string& name) {
  if (!IsValidName(name)) {
    Log::Warn("invalid text resource name '" + name + "': use only letters, digits and underscores");
    return std::nullopt;
  }
  if (Root().empty()) {
    Log::Error("text resource '" + name +
               "' asked for before the assets folder was set; call "
               "TextResources::SetAssetsRoot at start-up");
    return std::nullopt;
  }
  std::optional<fs::path> file = Find(name);
  if (!file) {
    Log::Warn("text resource '" + name + "' not found: expected " + name + ".txt in " + Root().string() +
              " or one of its subfolders");
    return std::nullopt;
  }
  std::string why;
  std::optional<std::string> text = ReadFileBytes(*file, &why);
  if (!text)
    Log::Warn("cannot read text resource " + file->string() + " (" + why + "); check its permissions");
  return text;
}

}  // namespace ss
