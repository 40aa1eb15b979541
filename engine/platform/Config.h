#pragma once
// Built-in addresses and identifiers, each overridable so tests can point them at loopback.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

/// The game's built-in settings: defaults, then config.json, then SHADOWSTEP_<NAME> environment variables.
class Config {
 public:
  /// Every setting name, in a fixed order.
  static constexpr std::array<std::string_view, 13> kNames = {"probeUrl",
                                                              "storeUrlPrefix",
                                                              "adServerUrl",
                                                              "packageId",
                                                              "bannerAdUnitId",
                                                              "interstitialAdUnitId",
                                                              "deviceMemoryMb",
                                                              "productName",
                                                              "rewardedAdUnitId",
                                                              "mediationBannerAdUnitId",
                                                              "mediationInterstitialAdUnitId",
                                                              "mediationRewardedAdUnitId",
                                                              "clockStart"};

  /// All settings at their built-in defaults.
  Config();
  /// Defaults, overridden by the JSON object in `configFile` (a missing file is fine; an unreadable or
  /// invalid one is logged and ignored), then by the environment.
  static Config Load(const std::filesystem::path& configFile);
  /// The environment variable that overrides `name`: "probeUrl" -> "SHADOWSTEP_PROBE_URL".
  static std::string EnvironmentName(std::string_view name);

  /// The value of setting `name`; nullopt for an unknown name.
  std::optional<std::string> Get(std::string_view name) const;
  /// Sets setting `name`; false for an unknown name.
  bool Set(std::string_view name, std::string value);

  /// Address fetched to learn whether the network is reachable.
  const std::string& ProbeUrl() const { return values_[0]; }
  /// Prefix that, followed by a package identifier, gives that app's store page address.
  const std::string& StoreUrlPrefix() const { return values_[1]; }
  /// Base address of the ad-configuration server.
  const std::string& AdServerUrl() const { return values_[2]; }
  /// This game's package identifier.
  const std::string& PackageId() const { return values_[3]; }
  /// Ad unit identifier of the banner.
  const std::string& BannerAdUnitId() const { return values_[4]; }
  /// Ad unit identifier of the full-screen ad.
  const std::string& InterstitialAdUnitId() const { return values_[5]; }
  /// Memory size in MiB that replaces the machine's own (decimal text; empty: the machine's).
  const std::string& DeviceMemoryMb() const { return values_[6]; }
  /// The game's name as the desktop shows it (notification titles, application name).
  const std::string& ProductName() const { return values_[7]; }
  /// Ad unit identifier of the rewarded ad.
  const std::string& RewardedAdUnitId() const { return values_[8]; }
  /// The mediated second network's banner unit (32 lower-case hex digits).
  const std::string& MediationBannerAdUnitId() const { return values_[9]; }
  /// The mediated second network's full-screen unit.
  const std::string& MediationInterstitialAdUnitId() const { return values_[10]; }
  /// The mediated second network's rewarded unit.
  const std::string& MediationRewardedAdUnitId() const { return values_[11]; }
  /// Local time "YYYY-MM-DD HH:MM:SS" at which the calendar clock starts, then running with game time
  /// (reproducible replays, trying tomorrow's bonus today); empty: the system clock.
  const std::string& ClockStart() const { return values_[12]; }

  /// The settings the game runs with; defaults until the runtime assigns Config::Load(...) at start-up.
  static Config& Main();

 private:
  static std::optional<size_t> IndexOf(std::string_view name);
  void ApplyFile(const std::filesystem::path& configFile);
  void ApplyEnvironment();

  std::array<std::string, kNames.size()> values_;
};

}  // namespace ss

// config.json example: {"probeUrl": "http://127.0.0.1:8080/", "adServerUrl": "http://127.0.0.1:8081"}.
// Unknown names and non-text values are warned about and skipped; the rest of the file still applies.
