/*
 * Supplies the report registry with two callbacks that turn service state into JSON: one walks the
 * scheduler's pending list into an array, the other builds an object from the shadow mode and the
 * target frame rate.
 */
#include "engine/runtime/ServiceReportSections.h"

#include "engine/core/Time.h"
#include "engine/platform/NotificationScheduler.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Light.h"
#include "engine/runtime/ReportSections.h"

namespace ss {
namespace {

nlohmann::json PendingNotifications() {
  // Created as an array up front so that an empty list is reported as [] and not as null.
  nlohmann::json list = nlohmann::json::array();
  for (const PendingNotification& n : NotificationScheduler::Main().Pending())
    list.push_back({{"id", n.id},
                    {"title", n.title},
                    {"message", n.message},
                    {"due", WallClock::FormatLocal(n.due)},
                    {"tint", NotificationScheduler::RoundedTint(n.tint)},
                    {"icon", n.smallIcon}});
  return list;
}

const char* ShadowName(ShadowMode mode) {
  switch (mode) {
    case ShadowMode::Off:
      return "off";
    case ShadowMode::Hard:
      return "hard";
    case ShadowMode::Filtered:
      return "soft";
  }
  // A value without a case above is reported as off.
  return "off";
}

}  // namespace

void RegisterServiceReportSections() {
  ReportSections::Register("notifications", PendingNotifications);
  ReportSections::Register("quality", [] {
    return nlohmann::json{{"shadows", ShadowName(Light::shadows)},
                          {"targetFrameRate", Time::targetFrameRate()}};
  });
}

}  // namespace ss
