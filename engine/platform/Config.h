#pragma once
// Built-in addresses and identifiers, each overridable so tests can point them at loopback.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

/// The game's built-in settings: defaults, then config.json, then SHADOWSTEP_<NAME> environment variables.
class Config {
 public:
  /// A setting; its entry in kSettings says what it is.
  enum class Key : size_t {
    ProbeUrl,
    StoreUrlPrefix,
    AdServerUrl,
    PackageId,
    BannerAdUnitId,
    InterstitialAdUnitId,
    RewardedAdUnitId,
    MediationBannerAdUnitId,
    MediationInterstitialAdUnitId,
    MediationRewardedAdUnitId,
    DeviceMemoryMb,
    ProductName,
    ClockStart,
    Count
  };

  /// One setting: the key it is read by, its name in config.json, its built-in value and what it means.
  struct Setting {
    /// Where the setting sits; the table is checked to hold every key at its own index.
    Key key;
    /// Name in config.json and, as upper snake case, in the environment.
    std::string_view name;
    /// Built-in value.
    std::string_view defaultValue;
    /// What the value is for.
    std::string_view meaning;
  };

  /// Every setting, at the index of its key.
  static constexpr std::array<Setting, static_cast<size_t>(Key::Count)> kSettings = {{
      {Key::ProbeUrl, "probeUrl", "https://example.com/",
       "address fetched to learn whether the network is up"},
      {Key::StoreUrlPrefix, "storeUrlPrefix", "https://play.google.com/store/apps/details?id=",
       "prefix that, followed by a package identifier, gives that app's store page"},
      {Key::AdServerUrl, "adServerUrl", "https://ads.shadowstep.invalid", "base address of the ad server"},
      {Key::PackageId, "packageId", "com.shadowstep.game", "this game's package identifier"},
      // Well-formed ids of our own house inventory, so the stand-in shows its banner without a server.
      {Key::BannerAdUnitId, "bannerAdUnitId", "0000000000000000/0000000001", "ad unit of the banner"},
      {Key::InterstitialAdUnitId, "interstitialAdUnitId", "0000000000000000/0000000002",
       "ad unit of the full-screen ad"},
      {Key::RewardedAdUnitId, "rewardedAdUnitId", "0000000000000000/0000000003",
       "ad unit of the rewarded ad"},
      {Key::MediationBannerAdUnitId, "mediationBannerAdUnitId", "00000000000000000000000000000001",
       "the mediated second network's banner unit (32 lower-case hex digits)"},
      {Key::MediationInterstitialAdUnitId, "mediationInterstitialAdUnitId",
       "00000000000000000000000000000002", "the mediated second network's full-screen unit"},
      {Key::MediationRewardedAdUnitId, "mediationRewardedAdUnitId", "00000000000000000000000000000003",
       "the mediated second network's rewarded unit"},
      {Key::DeviceMemoryMb, "deviceMemoryMb", "",
       "memory size in MiB that replaces the machine's own (decimal text; empty: the machine's)"},
      {Key::ProductName, "productName", "Shadowstep",
       "the game's name as the desktop shows it (notification titles, application name)"},
      {Key::ClockStart, "clockStart", "",
       "local time \"YYYY-MM-DD HH:MM:SS\" at which the calendar clock starts, then running with game time; "
       "empty: the system clock"},
  }};

  /// All settings at their built-in defaults.
  Config();
  /// Defaults, overridden by the JSON object in `configFile` (a missing file is fine; an unreadable or
  /// invalid one is logged and ignored), then by the environment.
  static Config Load(const std::filesystem::path& configFile);
  /// The environment variable that overrides `name`: "probeUrl" -> "SHADOWSTEP_PROBE_URL".
  static std::string EnvironmentName(std::string_view name);

  /// The value of setting `key`.
  const std::string& Get(Key key) const { return values_[static_cast<size_t>(key)]; }
  /// The value of setting `name`; nullopt for an unknown name.
  std::optional<std::string> Get(std::string_view name) const;
  /// Sets setting `name`; false for an unknown name.
  bool Set(std::string_view name, std::string value);

  /// The settings the game runs with; defaults until the runtime assigns Config::Load(...) at start-up.
  static Config& Main();

 private:
  static std::optional<size_t> IndexOf(std::string_view name);
  void ApplyFile(const std::filesystem::path& configFile);
  void ApplyEnvironment();

  std::array<std::string, kSettings.size()> values_;
};

}  // namespace ss

// config.json example: {"probeUrl": "http://127.0.0.1:8080/", "adServerUrl": "http://127.0.0.1:8081"}.
// Unknown names and non-text values are warned about and skipped; the rest of the file still applies.
