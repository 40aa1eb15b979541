/*
 * Builds the settings in layers, each overwriting the one before: the constructor copies the
 * defaults, ApplyFile lays the JSON object over them and ApplyEnvironment comes last, so a
 * variable beats the file. Values sit at the index of their key, which makes a read by key a plain
 * array access, while names are first resolved through IndexOf's scan of the table. Main's shared
 * instance has no lock, so it must be filled before other threads read it.
 */
#include "engine/platform/Config.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

namespace ss {
namespace {

// A Key added without a row leaves a zeroed last entry in the table. Its key 0 differs from its
// index, so the build stops; otherwise the constructor would write that entry's empty default over
// the first setting.
constexpr bool EveryKeyAtItsIndex() {
  for (size_t i = 0; i < Config::kSettings.size(); ++i)
    if (static_cast<size_t>(Config::kSettings[i].key) != i) return false;
  return true;
}
static_assert(EveryKeyAtItsIndex(), "Config::kSettings must list every key at its own index");

}  // namespace

Config::Config() {
  for (const Setting& setting : kSettings) values_[static_cast<size_t>(setting.key)] = setting.defaultValue;
}

Config Config::Load(const std::filesystem::path& configFile) {
  Config config;
  config.ApplyFile(configFile);
  config.ApplyEnvironment();
  return config;
}

std::string Config::EnvironmentName(std::string_view name) {
  std::string result = "SHADOWSTEP_";
  for (char c : name) {
    // The casts matter because isupper and toupper are undefined for negative char values.
    if (std::isupper(static_cast<unsigned char>(c))) result += '_';
    result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return result;
}

std::optional<std::string> Config::Get(std::string_view name) const {
  std::optional<size_t> index = IndexOf(name);
  if (!index) return std::nullopt;
  return values_[*index];
}

bool Config::Set(std::string_view name, std::string value) {
  std::optional<size_t> index = IndexOf(name);
  if (!index) return false;
  values_[*index] = std::move(value);
  return true;
}

Config& Config::Main() {
  static Config config;
  return config;
}

std::optional<size_t> Config::IndexOf(std::string_view name) {
  for (const Setting& setting : kSettings) {
    if (setting.name == name) return static_cast<size_t>(setting.key);
  }
  return std::nullopt;
}

void Config::ApplyFile(const std::filesystem::path& configFile) {
  std::error_code ec;
  // The error_code overload keeps exists() from throwing; a path that cannot be examined is
  // treated like a missing file, without a warning.
  if (configFile.empty() || !std::filesystem::exists(configFile, ec)) return;
  std::string why;
  const std::optional<std::string> text = ReadFileBytes(configFile, &why);
  if (!text) {
    Log::Warn("config file " + configFile.string() + " cannot be read (" + why +
              "); using built-in values (replace it with a readable file or delete it)");
    return;
  }
  // With exceptions off, broken JSON yields a discarded value that is not an object, so the check
  // below catches syntax errors as well as arrays and bare values.
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) {
    Log::Warn("config file " + configFile.string() +
              " is not a JSON object of settings; using built-in values (fix or delete the file)");
    return;
  }
  for (const auto& [name, value] : root.items()) {
    if (!IndexOf(name)) {
      Log::Warn("unknown setting '" + name + "' in " + configFile.string() + "; ignoring it");
    } else if (!value.is_string()) {
      Log::Warn("setting '" + name + "' in " + configFile.string() + " must be a text; ignoring it");
    } else {
      Set(name, value.get<std::string>());
    }
  }
}

void Config::ApplyEnvironment() {
  for (const Setting& setting : kSettings) {
    // An unset variable gives null and leaves the value alone; one set to empty text is not null
    // and still overrides.
    if (const char* value = std::getenv(EnvironmentName(setting.name).c_str())) Set(setting.name, value);
  }
}

}  // namespace ss
