#include "engine/runtime/ReportSections.h"

#include <map>

namespace ss {
namespace {

// A function-local static, so it outlives every caller in any teardown order.
std::map<std::string, ReportSections::Fill>& Sections() {
  static auto* sections = new std::map<std::string, ReportSections::Fill>();
  return *sections;
}

}  // namespace

void ReportSections::Register(const std::string& key, Fill fill) { Sections()[key] = std::move(fill); }

void ReportSections::Unregister(const std::string& key) { Sections().erase(key); }

void ReportSections::AddTo(nlohmann::json& report) {
  for (const auto& [key, fill] : Sections()) report[key] = fill();
}

}  // namespace ss
