#include "engine/platform/NotificationScheduler.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ServiceLocator.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/detail/DesktopNotifier.h"
#include "engine/prefs/Prefs.h"

namespace ss {
namespace {

// A century: far beyond any reminder, and safe to round to whole seconds.
constexpr double kMaxDelaySeconds = 100.0 * 365 * 86400;
constexpr const char* kNextIdKey = "LocalNotifications_NextId";
constexpr const char* kPendingKey = "LocalNotifications_Pending";
constexpr const char* kSmallIcons[NotificationScheduler::kSmallIconCount] = {
    "appointment-soon", "dialog-information", "emblem-important"};

nlohmann::json ToJson(const PendingNotification& n) {
  return {{"id", n.id},
          {"title", n.title},
          {"message", n.message},
          {"due", n.due},
          {"tint", NotificationScheduler::RoundedTint(n.tint)},
          {"icon", n.smallIcon},
          {"session", n.atSessionManager}};
}

std::optional<PendingNotification> FromJson(const nlohmann::json& j) {
  const auto tint = j.find("tint");
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !j.contains("due") ||
      !j["due"].is_number_integer() || tint == j.end() || !tint->is_array() || tint->size() != 4)
    return std::nullopt;
  PendingNotification n;
  n.id = j["id"].get<int>();
  n.due = j["due"].get<int64_t>();
  n.title = j.value("title", "");
  n.message = j.value("message", "");
  for (int i = 0; i < 4; ++i) n.tint[i] = (*tint)[i].is_number() ? (*tint)[i].get<float>() : 1.f;
  n.smallIcon = j.value("icon", 0);
  n.atSessionManager = j.value("session", false);
  if (n.id <= 0) return std::nullopt;
  return n;
}

bool EarlierFirst(const PendingNotification& a, const PendingNotification& b) {
  return a.due != b.due ? a.due < b.due : a.id < b.id;
}

}  // namespace

NotificationScheduler::NotificationScheduler(Delivery delivery) : delivery_(std::move(delivery)) {
  Load();
  // Session-manager timers end with the session; after a reboot the registration is made again. An
  // identical unit that still exists refuses the second one, which is the answer wanted.
  const int64_t now = WallClock::Now();
  bool changed = false;
  for (PendingNotification& n : pending_) {
    if (!n.atSessionManager || n.due <= now) continue;
    if (!SessionManagerReachable()) {
      n.atSessionManager = false;
      changed = true;
      continue;
    }
    RunAtSessionManager(RegistrationCommand(n));
  }
  if (changed) Save();
}

std::unique_ptr<NotificationScheduler> NotificationScheduler::ForDesktop() {
  return std::make_unique<NotificationScheduler>(
      Delivery{[](const std::vector<std::string>& argv) { return RunCommand(argv); },
               [](const PendingNotification& n) {
                 return detail::ShowDesktopNotification(DeviceInfo::AppName(), n.title, n.message,
                                                        SmallIconName(n.smallIcon));
               }});
}

std::unique_ptr<NotificationScheduler> NotificationScheduler::Quiet() {
  return std::make_unique<NotificationScheduler>(Delivery{});
}

NotificationScheduler& NotificationScheduler::Main() {
  return ServiceLocator<NotificationScheduler>::Get(Quiet);
}

std::unique_ptr<NotificationScheduler> NotificationScheduler::Install(
    std::unique_ptr<NotificationScheduler> scheduler) {
  return ServiceLocator<NotificationScheduler>::Install(std::move(scheduler));
}

int NotificationScheduler::Schedule(const NotificationRequest& request) {
  PendingNotification n;
  n.id = NextId();
  n.title = request.title;
  n.message = request.message;
  // Negative and NaN delays mean now; a huge one would not fit in whole seconds.
  const double delay = request.delaySeconds > 0.0 ? std::min(request.delaySeconds, kMaxDelaySeconds) : 0.0;
  n.due = WallClock::Now() + std::llround(delay);
  n.tint = request.tint;
  n.smallIcon = request.smallIcon;
  if (n.smallIcon < 0 || n.smallIcon >= kSmallIconCount) {
    Log::Warn("reminder \"" + n.title + "\" asks for small icon " + std::to_string(n.smallIcon) +
              ", which does not exist; using icon 0 (valid: 0 .. " + std::to_string(kSmallIconCount - 1) +
              ")");
    n.smallIcon = 0;
  }
  n.atSessionManager = SessionManagerReachable() && RegisterWithSessionManager(n);
  pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), n, EarlierFirst), n);
  Save();
  return n.id;
}

void NotificationScheduler::Cancel(int id) {
  const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& n) { return n.id == id; });
  if (it == pending_.end()) return;
  if (it->atSessionManager) RunAtSessionManager({"systemctl", "--user", "stop", UnitName(id) + ".timer"});
  pending_.erase(it);
  Save();
}

void NotificationScheduler::Update() {
  const int64_t now = WallClock::Now();
  if (pending_.empty() || pending_.front().due > now) return;
  std::vector<PendingNotification> due;
  while (!pending_.empty() && pending_.front().due <= now) {
    due.push_back(pending_.front());
    pending_.erase(pending_.begin());
  }
  Save();
  for (const PendingNotification& n : due) Show(n);
}

std::array<double, 4> NotificationScheduler::RoundedTint(Vec4 tint) {
  // Three decimals are finer than any colour channel.
  const auto round = [](float c) { return std::round(static_cast<double>(c) * 1000.0) / 1000.0; };
  return {round(tint.r), round(tint.g), round(tint.b), round(tint.a)};
}

const char* NotificationScheduler::SmallIconName(int index) {
  return kSmallIcons[index >= 0 && index < kSmallIconCount ? index : 0];
}

std::string NotificationScheduler::UnitName(int id) { return "shadowstep-reminder-" + std::to_string(id); }

void NotificationScheduler::Load() {
  pending_.clear();
  if (!Prefs::HasKey(kPendingKey)) return;
  const nlohmann::json saved = nlohmann::json::parse(Prefs::GetString(kPendingKey), nullptr, false);
  if (!saved.is_array()) {
    Log::Warn(std::string("saved reminders under \"") + kPendingKey +
              "\" are not a JSON array; starting with none (the next launch schedules them again)");
    return;
  }
  for (const nlohmann::json& item : saved) {
    if (auto n = FromJson(item)) {
      pending_.push_back(*n);
    } else {
      Log::Warn(std::string("skipping a damaged saved reminder under \"") + kPendingKey +
                "\": " + Log::Quote(item.dump()));
    }
  }
  std::sort(pending_.begin(), pending_.end(), EarlierFirst);
}

void NotificationScheduler::Save() const {
  nlohmann::json all = nlohmann::json::array();
  for (const PendingNotification& n : pending_) all.push_back(ToJson(n));
  Prefs::SetString(kPendingKey, all.dump());
}

int NotificationScheduler::NextId() {
  // The counter is saved before the identifier is handed out, so a crash can skip one but never reuse one;
  // a lost counter still starts above every pending reminder.
  int next = std::max(1, Prefs::GetInt(kNextIdKey, 1));
  for (const PendingNotification& n : pending_) next = std::max(next, n.id + 1);
  Prefs::SetInt(kNextIdKey, next + 1);
  return next;
}

bool NotificationScheduler::SessionManagerReachable() {
  if (reach_ == Reach::Unknown) {
    reach_ = delivery_.run && delivery_.run({"systemctl", "--user", "show-environment"}) == 0 ? Reach::Yes
                                                                                              : Reach::No;
    if (reach_ == Reach::No && delivery_.run)
      Log::Info(
          "no user session manager answers (systemctl --user); reminders show only while the game runs");
  }
  return reach_ == Reach::Yes;
}

std::vector<std::string> NotificationScheduler::RegistrationCommand(const PendingNotification& n) {
  return {"systemd-run",
          "--user",
          "--quiet",
          "--collect",
          "--unit=" + UnitName(n.id),
          "--on-calendar=" + WallClock::FormatLocal(n.due),
          "--timer-property=AccuracySec=1s",
          "--",
          "notify-send",
          "--app-name=" + DeviceInfo::AppName(),
          "--icon=" + std::string(SmallIconName(n.smallIcon)),
          "--",
          n.title,
          n.message};
}

int NotificationScheduler::RunAtSessionManager(const std::vector<std::string>& argv) {
  if (!delivery_.run || reach_ == Reach::No) return -1;
  const int rc = delivery_.run(argv);
  if (rc < 0) {
    // A manager that hangs or vanished would stall every later call by the runner's time-out.
    reach_ = Reach::No;
    Log::Warn("the user session manager did not answer \"" + argv[0] +
              "\"; it is not asked again this run, and reminders show only while the game runs");
  }
  return rc;
}

bool NotificationScheduler::RegisterWithSessionManager(const PendingNotification& n) {
  if (RunAtSessionManager(RegistrationCommand(n)) == 0) return true;
  Log::Info("the user session manager refused reminder " + std::to_string(n.id) +
            "; it shows only if the game runs when it is due");
  return false;
}

void NotificationScheduler::Show(const PendingNotification& n) {
  if (n.atSessionManager) {
    Log::Info("reminder " + std::to_string(n.id) + " \"" + n.title +
              "\" is due; the session manager shows it");
    return;
  }
  if (!delivery_.show) {
    Log::Info("reminder " + std::to_string(n.id) + " \"" + n.title + "\" is due (not shown in this mode)");
    return;
  }
  if (delivery_.show(n)) Log::Info("reminder " + std::to_string(n.id) + " \"" + n.title + "\" shown");
}

}  // namespace ss
