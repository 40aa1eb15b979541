#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

namespace ss {

class Scene;

/// The end-of-run report: scene, frame, time, every saved key, the listed objects in scene order
/// (tagged ones, direct children of "Level", and those marked reported), the log, and every section
/// registered with ReportSections.
nlohmann::json BuildReport(const Scene& scene);
/// Writes BuildReport of the active scene to `file`; false with a log line when it cannot be written.
bool WriteReport(const std::filesystem::path& file);

}  // namespace ss
