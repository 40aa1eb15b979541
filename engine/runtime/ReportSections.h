#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ss {

/// Extra top-level keys of the end-of-run report, each filled by whoever owns the facts (the UI walk,
/// the notification service, the ad manager). Sections are kept for the whole run and written in
/// name order after the fixed keys.
class ReportSections {
 public:
  /// Fills one report key when the report is built; a later registration of the same key replaces it.
  using Fill = std::function<nlohmann::json()>;
  /// Registers `fill` for the report key `key` [limit: not one of the fixed keys].
  static void Register(const std::string& key, Fill fill);
  /// Removes the section `key`; nothing happens for an unknown key.
  static void Unregister(const std::string& key);
  /// Adds every registered section to `report`.
  static void AddTo(nlohmann::json& report);
};

}  // namespace ss
