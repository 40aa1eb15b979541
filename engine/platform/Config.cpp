/*
 * Holds the settings as an array of texts whose positions match kNames, with names turned into
 * positions by IndexOf. Load layers three sources, each overwriting the last: the constructor's
 * defaults, the JSON file, then the environment. Both overriding steps go through Set, and a bad
 * file or entry is logged and skipped, so the other settings keep their values.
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

// Entry i is the default of kNames[i], and the accessors in the header read fixed positions, so
// adding or moving a setting means changing all three alike. A forgotten entry at the end would
// still compile and leave an empty default.
constexpr std::array<std::string_view, Config::kNames.size()> kDefaults = {
    "https://example.com/",
    "https://play.google.com/store/apps/details?id=",
    "https://ads.shadowstep.invalid",
    "com.shadowstep.game",
    // Well-formed ids of our own house inventory, so the stand-in shows its banner without a server.
    "0000000000000000/0000000001",
    "0000000000000000/0000000002",
    "",
    "Shadowstep",
    "0000000000000000/0000000003",
    "00000000000000000000000000000001",
    "00000000000000000000000000000002",
    "00000000000000000000000000000003",
    "",
};

}  // namespace

Config::Config() {
  for (size_t i = 0; i < kNames.size(); ++i) values_[i] = kDefaults[i];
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
    // The underscore goes before each capital, so "deviceMemoryMb" becomes
    // SHADOWSTEP_DEVICE_MEMORY_MB.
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
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return i;
  }
  return std::nullopt;
}

void Config::ApplyFile(const std::filesystem::path& configFile) {
  std::error_code ec;
  if (configFile.empty() || !std::filesystem::exists(configFile, ec)) return;
  std::string why;
  const std::optional<std::string> text = ReadFileBytes(configFile, &why);
  if (!text) {
    Log::Warn("config file " + configFile.string() + " cannot be read (" + why +
              "); using built-in values (replace it with a readable file or delete it)");
    return;
  }
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text gives a discarded value, which is not an object either, so
  // this one test covers both.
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
  for (std::string_view name : kNames) {
    // A variable that is set but empty is not null, so it replaces the value with an empty text.
    if (const char* value = std::getenv(EnvironmentName(name).c_str())) Set(name, value);
  }
}

}  // namespace ss
