/*
 * Keeps reminders in a list ordered by due moment, mirrors that list to the preference store, and
 * passes session-manager commands and shows to a delivery thread. Control goes out as steps
 * through Hand, and results come back as answers that Update, Flush or the destructor run on the
 * caller's side. The thread therefore works on copies and leaves the list alone, which is why the
 * list has no lock. A reminder with a step under way is marked in flight, and Update passes over
 * it until the answer clears the mark or removes the reminder.
 */
#include "engine/platform/NotificationScheduler.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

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
// The position in this table is what gets saved with a reminder, so reordering the names would
// change the icon of reminders already stored.
constexpr const char* kSmallIcons[NotificationScheduler::kSmallIconCount] = {
    "appointment-soon", "dialog-information", "emblem-important"};

// The keys must match those FromJson reads. The in-flight and show-failed marks are left out, so
// both start false after a load and a failed show gets its next try.
nlohmann::json ToJson(const PendingNotification& n) {
  return {{"id", n.id},
          {"title", n.title},
          {"message", n.message},
          {"due", n.due},
          {"tint", NotificationScheduler::RoundedTint(n.tint)},
          {"icon", n.smallIcon},
          {"session", n.atSessionManager}};
}

// Each member is read only with its own type; a missing optional member takes its default.
std::optional<PendingNotification> FromJson(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  // Gives three outcomes: empty when the member is missing, otherwise whether its type is right.
  // Below, "!= true" therefore demands the member, while "== false" refuses only a wrong type and
  // lets a missing one through.
  const auto member = [&j](const char* name, auto check) {
    const auto found = j.find(name);
    return found == j.end() ? std::optional<bool>() : std::optional<bool>(check(*found));
  };
  const auto text = [](const nlohmann::json& v) { return v.is_string(); };
  const auto whole = [](const nlohmann::json& v) { return v.is_number_integer(); };
  const auto flag = [](const nlohmann::json& v) { return v.is_boolean(); };
  const auto tint = j.find("tint");
  if (member("id", whole) != true || member("due", whole) != true || member("title", text) == false ||
      member("message", text) == false || member("icon", whole) == false ||
      member("session", flag) == false || tint == j.end() || !tint->is_array() || tint->size() != 4)
    return std::nullopt;
  const nlohmann::json& id = j["id"];
  const nlohmann::json& due = j["due"];
  // The identifier must fit an int for the cast below. Each branch compares in the type json holds
  // the number in, because a huge unsigned value read as int64_t would turn negative.
  if (id.is_number_unsigned() ? id.get<uint64_t>() > INT_MAX
                              : id.get<int64_t>() <= 0 || id.get<int64_t>() > INT_MAX)
    return std::nullopt;
  // Without this, a stored 18446744073709551615 would be read as -1 and the reminder would count
  // as long due.
  if (due.is_number_unsigned() && due.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  PendingNotification n;
  n.id = static_cast<int>(id.get<int64_t>());
  n.due = due.get<int64_t>();
  // value() throws when a member has another type; the checks above have already ruled that out,
  // so only the missing case is left to the default.
  n.title = j.value("title", "");
  n.message = j.value("message", "");
  // The size was checked to be 4 above. An entry that is not a number becomes 1 and does not cost
  // the whole reminder.
  for (int i = 0; i < 4; ++i) n.tint[i] = (*tint)[i].is_number() ? (*tint)[i].get<float>() : 1.f;
  const int64_t icon = j.value("icon", int64_t{0});
  n.smallIcon = icon >= 0 && icon < NotificationScheduler::kSmallIconCount ? static_cast<int>(icon) : 0;
  n.atSessionManager = j.value("session", false);
  return n;
}

// At most kPreviewChars of `j`, nesting past kPreviewDepth shown as an ellipsis: json's own dump recurses,
// and a saved list nested millions deep would overflow the stack.
constexpr size_t kPreviewChars = 200;
constexpr int kPreviewDepth = 4;

// The note comes on top of the kPreviewChars kept, so a clipped text is a little longer than the
// limit. The total counts the text passed in, which for a container may already be a cut-off
// listing.
std::string Clipped(std::string text) {
  if (text.size() <= kPreviewChars) return text;
  const size_t total = text.size();
  text.resize(kPreviewChars);
  return text + "... (" + std::to_string(total) + " characters)";
}

// Each level adds its own brackets until the depth limit: [[[[[1]]]]] has its fifth array at depth
// 4 and comes out as [[[[[...]]]]].
std::string Preview(const nlohmann::json& j, int depth = 0) {
  if (!j.is_structured()) return Clipped(j.dump());
  if (depth >= kPreviewDepth) return j.is_array() ? "[...]" : "{...}";
  std::string out(1, j.is_array() ? '[' : '{');
  // Stopping once the text is over the limit keeps a very wide list from being walked to its end;
  // Clipped then trims the excess.
  for (auto it = j.begin(); it != j.end() && out.size() <= kPreviewChars; ++it) {
    if (out.size() > 1) out += ',';
    if (j.is_object()) out += Clipped(nlohmann::json(it.key()).dump()) + ':';
    out += Preview(*it, depth + 1);
  }
  return Clipped(out + (j.is_array() ? ']' : '}'));
}

// Schedule inserts by this order and Load sorts by it; Update needs it to stop at the first
// reminder that is not yet due.
bool EarlierFirst(const PendingNotification& a, const PendingNotification& b) {
  return a.due != b.due ? a.due < b.due : a.id < b.id;
}

}  // namespace

// The delivery thread and what it shares with the scheduler: steps run in the order handed over, and
// each leaves an answer that Update takes in. Only this thread runs commands or shows, so only it
// knows whether the session manager answers. Shared, so that a thread stuck in a hung call may outlive
// the scheduler.
struct NotificationScheduler::Courier {
  explicit Courier(Delivery d) : delivery(std::move(d)) {}

  // Asks once and remembers the outcome. It is called from within steps, which run one at a time,
  // so the remembered value needs no lock.
  bool SessionManagerReachable() {
    if (reach == Reach::Unknown) {
      reach = delivery.run && delivery.run({"systemctl", "--user", "show-environment"}) == 0 ? Reach::Yes
                                                                                             : Reach::No;
      if (reach == Reach::No && delivery.run)
        Log::Info(
            "no user session manager answers (systemctl --user); reminders show only while the game runs");
    }
    return reach == Reach::Yes;
  }

  // Returns -1 when nothing was run. A positive exit code is a refusal of this one command and
  // leaves the manager in use; a negative one ends its use.
  int RunAtSessionManager(const std::vector<std::string>& argv) {
    if (!delivery.run || !SessionManagerReachable()) return -1;
    const int rc = delivery.run(argv);
    if (rc < 0) {
      // A manager that hangs or vanished would stall every later call by the runner's time-out.
      reach = Reach::No;
      Log::Warn("the user session manager did not answer \"" + argv[0] +
                "\"; it is not asked again this run, and reminders show only while the game runs");
    }
    return rc;
  }

  // The delivery thread's loop, until the scheduler closes and every step handed over has run.
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return closing || !steps.empty(); });
      // The wait ended with nothing queued, so closing must be set.
      if (steps.empty()) return;
      std::function<Answer(Courier&)> step = std::move(steps.front());
      steps.pop_front();
      // Set before the lock is released: the step has left the queue but is not done, and an empty
      // queue alone would let Flush return too early.
      busy = true;
      lock.unlock();
      // Runs unlocked, so Hand never waits for a slow command, and because Perform takes this same
      // mutex to store the answer.
      Perform(step);
      lock.lock();
      // Cleared only after the answer is stored, so whoever sees the thread idle also finds that
      // answer.
      busy = false;
      idle.notify_all();
    }
  }

  // Runs one step on the calling thread and keeps its answer for the next Update.
  void Perform(const std::function<Answer(Courier&)>& step) {
    Answer answer = step(*this);
    if (!answer) return;
    std::lock_guard lock(mutex);
    answers.push_back(std::move(answer));
  }

  Delivery delivery;
  enum class Reach { Unknown, Yes, No } reach = Reach::Unknown;
  // Guards steps, answers, busy and closing. The delivery functions and the remembered reach are
  // used by the steps without it.
  std::mutex mutex;
  // The first tells the thread of new steps or closing; the second tells Flush and the destructor
  // that a step has ended.
  std::condition_variable wake, idle;
  std::deque<std::function<Answer(Courier&)>> steps;
  std::vector<Answer> answers;
  bool busy = false, closing = false;
};

// The courier is declared before the two flags and so is built first; they must read the delivery
// through it, as the parameter has been moved from by then.
NotificationScheduler::NotificationScheduler(Delivery delivery, WorkMode mode)
    : courier_(std::make_shared<Courier>(std::move(delivery))),
      mode_(mode),
      canRun_(bool(courier_->delivery.run)),
      canShow_(bool(courier_->delivery.show)) {
  Load();
  // The thread holds its own share of the courier and no pointer to the scheduler, so it can be
  // detached.
  if (mode_ == WorkMode::Threads) std::thread([courier = courier_] { courier->Run(); }).detach();
  // Session-manager timers end with the session; after a reboot the registration is made again. An
  // identical unit that still exists refuses the second one, which is the answer wanted.
  const int64_t now = WallClock::Now();
  for (PendingNotification& n : pending_) {
    if (!n.atSessionManager || n.due <= now) continue;
    // With no way to run commands the reminder becomes the game's own, and Update shows or logs it
    // when due.
    if (!canRun_) {
      n.atSessionManager = false;
      continue;
    }
    n.inFlight = true;
    Hand([n](Courier& c) -> Answer {
      const bool reachable = c.SessionManagerReachable();
      if (reachable) c.RunAtSessionManager(RegistrationCommand(n));
      return [id = n.id, reachable](NotificationScheduler& s) { s.Registered(id, reachable); };
    });
  }
}

NotificationScheduler::~NotificationScheduler() {
  std::unique_lock lock(courier_->mutex);
  courier_->closing = true;
  courier_->wake.notify_all();
  courier_->idle.wait_for(lock, std::chrono::duration<double>(kExitWaitSeconds),
                          [this] { return courier_->steps.empty() && !courier_->busy; });
  // What is left is dropped; a thread stuck in a call ends by itself.
  courier_->steps.clear();
  // TakeAnswers locks the same mutex, so it must be released first. Taking the last answers saves
  // their outcome, so a reminder shown just before exit is not shown again at the next start.
  lock.unlock();
  TakeAnswers();
}

// In MainThread mode the step runs here, but its answer still waits for TakeAnswers. The list thus
// never changes during this call, and callers may keep references and iterators into it.
void NotificationScheduler::Hand(std::function<Answer(Courier&)> step) {
  if (mode_ == WorkMode::MainThread) {
    courier_->Perform(step);
    return;
  }
  {
    std::lock_guard lock(courier_->mutex);
    courier_->steps.push_back(std::move(step));
  }
  courier_->wake.notify_all();
}

// The answers are moved out under the lock and run after it, so the saving they do does not hold
// up the delivery thread.
void NotificationScheduler::TakeAnswers() {
  std::vector<Answer> answers;
  {
    std::lock_guard lock(courier_->mutex);
    answers.swap(courier_->answers);
  }
  for (Answer& answer : answers) answer(*this);
}

void NotificationScheduler::Flush() {
  {
    std::unique_lock lock(courier_->mutex);
    courier_->idle.wait(lock, [this] { return courier_->steps.empty() && !courier_->busy; });
  }
  TakeAnswers();
}

// The pointer leads into the list and is good only until a reminder is next added or removed.
PendingNotification* NotificationScheduler::Find(int id) {
  const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& n) { return n.id == id; });
  return it == pending_.end() ? nullptr : &*it;
}

void NotificationScheduler::Registered(int id, bool atSessionManager) {
  PendingNotification* n = Find(id);
  // The reminder may have been cancelled while its step ran; its late answer then changes nothing.
  if (!n) return;
  n->inFlight = false;
  n->atSessionManager = atSessionManager;
  Save();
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
  // Halves round up: a delay of 90.5 is due 91 seconds from now, and 0.4 is due at once.
  n.due = WallClock::Now() + std::llround(delay);
  n.tint = request.tint;
  n.smallIcon = request.smallIcon;
  if (n.smallIcon < 0 || n.smallIcon >= kSmallIconCount) {
    Log::Warn("reminder \"" + n.title + "\" asks for small icon " + std::to_string(n.smallIcon) +
              ", which does not exist; using icon 0 (valid: 0 .. " + std::to_string(kSmallIconCount - 1) +
              ")");
    n.smallIcon = 0;
  }
  // Marked before the step is handed over. Otherwise a reminder due within moments could be shown
  // by the game while its registration is still being made.
  n.inFlight = canRun_;
  // Keeps the order without a new sort: due 100 with identifier 7 goes after due 100 with
  // identifier 3 and before due 101.
  pending_.insert(std::upper_bound(pending_.begin(), pending_.end(), n, EarlierFirst), n);
  Save();
  if (canRun_)
    Hand([n](Courier& c) -> Answer {
      bool registered = false;
      if (c.SessionManagerReachable()) {
        registered = c.RunAtSessionManager(RegistrationCommand(n)) == 0;
        if (!registered)
          Log::Info("the user session manager refused reminder " + std::to_string(n.id) +
                    "; it shows only if the game runs when it is due");
      }
      return [id = n.id, registered](NotificationScheduler& s) { s.Registered(id, registered); };
    });
  return n.id;
}

void NotificationScheduler::Cancel(int id) {
  const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const auto& n) { return n.id == id; });
  if (it == pending_.end()) return;
  // A registration still under way is handed over first, so the stop always follows it.
  if (it->atSessionManager || it->inFlight)
    Hand([id](Courier& c) -> Answer {
      // The result is ignored, since the timer may never have been made or may have fired already.
      // No answer is needed, as the reminder is gone from the list by then.
      c.RunAtSessionManager({"systemctl", "--user", "stop", UnitName(id) + ".timer"});
      return nullptr;
    });
  pending_.erase(it);
  Save();
}

void NotificationScheduler::Update() {
  TakeAnswers();
  const int64_t now = WallClock::Now();
  bool changed = false;
  // The list is ordered by due moment, so the first future one ends the loop: with dues 90, 95 and
  // 120 at moment 100, the third is not touched. The index moves on only where nothing is erased.
  for (size_t i = 0; i < pending_.size() && pending_[i].due <= now;) {
    PendingNotification& n = pending_[i];
    // One in flight waits for its answer; one that failed would otherwise be tried again every
    // frame.
    if (n.inFlight || n.showFailed) {
      ++i;
    } else if (n.atSessionManager || !canShow_) {
      Log::Info("reminder " + std::to_string(n.id) + " \"" + n.title + "\" is due" +
                (n.atSessionManager ? "; the session manager shows it" : " (not shown in this mode)"));
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    } else {
      ShowDue(n);
      ++i;
    }
  }
  if (changed) Save();
}

// The mark stays until Shown runs, so later frames do not hand the same reminder over twice. Call
// it only when a show function exists, as calling an empty one throws.
void NotificationScheduler::ShowDue(PendingNotification& n) {
  n.inFlight = true;
  Hand([n](Courier& c) -> Answer {
    const bool shown = c.delivery.show(n);
    return [id = n.id, shown](NotificationScheduler& s) { s.Shown(id, shown); };
  });
}

void NotificationScheduler::Shown(int id, bool shown) {
  PendingNotification* n = Find(id);
  if (!n) return;
  if (!shown) {
    n->inFlight = false;
    // Nothing is saved here: the reminder is still in the store, and neither mark is part of it.
    n->showFailed = true;
    Log::Info("reminder " + std::to_string(id) + " \"" + n->title +
              "\" could not be shown; it is kept and tried again at the next start");
    return;
  }
  Log::Info("reminder " + std::to_string(id) + " \"" + n->title + "\" shown");
  pending_.erase(pending_.begin() + (n - pending_.data()));
  Save();
}

// The arithmetic is done in double, since a float result would bring back the long tail of digits
// when written. 0.3333 becomes 333.3, then 333, then 0.333.
std::array<double, 4> NotificationScheduler::RoundedTint(Vec4 tint) {
  // Three decimals are finer than any colour channel.
  const auto round = [](float c) { return std::round(static_cast<double>(c) * 1000.0) / 1000.0; };
  return {round(tint.r), round(tint.g), round(tint.b), round(tint.a)};
}

const char* NotificationScheduler::SmallIconName(int index) {
  return kSmallIcons[index >= 0 && index < kSmallIconCount ? index : 0];
}

// Registration and cancelling both build the name here. With another prefix, timers already
// registered could no longer be stopped.
std::string NotificationScheduler::UnitName(int id) { return "shadowstep-reminder-" + std::to_string(id); }

void NotificationScheduler::Load() {
  pending_.clear();
  if (!Prefs::HasKey(kPendingKey)) return;
  // With exceptions off, unreadable text gives a discarded value, which is not an array and so
  // takes the same path as a wrong type.
  const nlohmann::json saved = nlohmann::json::parse(Prefs::GetString(kPendingKey), nullptr, false);
  if (!saved.is_array()) {
    Log::Warn(std::string("saved reminders under \"") + kPendingKey +
              "\" are not a JSON array; starting with none (the next launch schedules them again)");
    return;
  }
  for (const nlohmann::json& item : saved) {
    // One damaged entry costs only itself; it leaves the store with the next Save, which writes
    // the list as loaded.
    if (auto n = FromJson(item)) {
      pending_.push_back(*n);
    } else {
      Log::Warn(std::string("skipping a damaged saved reminder under \"") + kPendingKey +
                "\": " + Log::Quote(Preview(item)));
    }
  }
  std::sort(pending_.begin(), pending_.end(), EarlierFirst);
}

// Writes the whole list anew, so it must follow each change to a saved member that has to outlive
// the run.
void NotificationScheduler::Save() const {
  nlohmann::json all = nlohmann::json::array();
  for (const PendingNotification& n : pending_) all.push_back(ToJson(n));
  Prefs::SetString(kPendingKey, all.dump());
}

int NotificationScheduler::NextId() {
  // The counter is saved before the identifier is handed out, so a crash can skip one but never reuse one;
  // a lost counter still starts above every pending reminder.
  int64_t next = std::max(1, Prefs::GetInt(kNextIdKey, 1));
  // With a counter of 5 and a pending identifier 9, this hands out 10 and stores 11. The sum is
  // made in 64 bits because INT_MAX plus one does not fit an int.
  for (const PendingNotification& n : pending_) next = std::max<int64_t>(next, int64_t{n.id} + 1);
  if (next > INT_MAX) {
    // Every identifier has been handed out once: start again at the lowest one no reminder holds.
    next = 1;
    while (Find(static_cast<int>(next))) ++next;
    Log::Info("reminder identifiers start over at " + std::to_string(next) + " after reaching the largest");
  }
  // Capped so that the stored counter still fits an int after the largest identifier is handed
  // out.
  Prefs::SetInt(kNextIdKey, static_cast<int>(std::min<int64_t>(next + 1, INT_MAX)));
  return static_cast<int>(next);
}

// The calendar moment is absolute, so registering again after a restart does not shift it. The
// second "--" keeps a title that begins with a dash from being read as an option, and the accuracy
// setting keeps systemd from delaying the timer to group it with others.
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

}  // namespace ss
