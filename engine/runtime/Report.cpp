/*
 * Gathers the state of a run into one JSON object and writes it to disk. The fixed keys are filled
 * here from the scene, the clock, the preferences and the log; the registered sections are added
 * last.
 */
#include "engine/runtime/Report.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/ReportSections.h"

namespace ss {
namespace {

// Only the direct parent is compared, so a grandchild of "Level" needs a tag or the reported mark
// of its own.
bool Listed(const GameObject& o) {
  const GameObject* parent = o.parent();
  return !o.tag().empty() || o.reported() || (parent && parent->name() == "Level");
}

nlohmann::json ObjectEntry(const GameObject& o) {
  const Vec3 p = o.transform().position();
  return {{"name", o.name()},
          {"parent", o.parent() ? nlohmann::json(o.parent()->name()) : nlohmann::json(nullptr)},
          {"tag", o.tag()},
          {"active", o.activeInHierarchy()},
          {"position", {p.x, p.y, p.z}},
          {"yaw", o.transform().heading()}};
}

}  // namespace

nlohmann::json BuildReport(const Scene& scene) {
  nlohmann::json prefs = nlohmann::json::object();
  // The visitor stores whichever type the entry holds, so a number stays a number in the JSON.
  for (const PrefEntry& e : Prefs::All()) std::visit([&](const auto& v) { prefs[e.key] = v; }, e.value);
  nlohmann::json objects = nlohmann::json::array();
  scene.ForEachObject([&](GameObject& o) {
    // An object marked destroyed stays in the scene until the end of the frame, hence the check.
    if (!o.destroyed() && Listed(o)) objects.push_back(ObjectEntry(o));
  });
  nlohmann::json report = {{"scene", scene.name()}, {"frame", Time::frameCount()}, {"time", Time::time()},
                           {"prefs", prefs},        {"objects", objects},          {"log", Log::Lines()}};
  // Sections assign by key, so one named like a fixed key would replace its value.
  ReportSections::AddTo(report);
  return report;
}

bool WriteReport(const std::filesystem::path& file) {
  Scene* scene = SceneManager::ActiveOrNull();
  if (!scene) {
    Log::Error("no scene is loaded; the report at " + file.string() + " is not written");
    return false;
  }
  std::ofstream out(file);
  out << BuildReport(*scene).dump(1) << '\n';
  // A failed open leaves the stream in a failed state, so this check covers that case too.
  if (!out) {
    Log::Error("cannot write the report " + file.string() + "; check that its folder exists and is writable");
    return false;
  }
  return true;
}

}  // namespace ss
