/*
 * Runs ShowDesktopNotification against a private D-Bus session bus, so no desktop is needed. The
 * fake daemon starts the bus, points DBUS_SESSION_BUS_ADDRESS at it and answers notification calls
 * on a thread of its own. Its constructor returns only when the service name is owned or the
 * attempt has failed, so a test must look at ok() before it relies on the service. Recorded
 * notifications pass from the server thread to the test under one mutex. A second test points the
 * same variable at a socket that does not exist.
 */
#include "engine/platform/detail/DesktopNotifier.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

// GDBus checks incoming arguments against these signatures before OnCall runs. The order of the
// Notify arguments also fixes the child indexes that OnCall reads, so the two must change
// together.
constexpr const char* kInterface = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

// A private session bus with a notification daemon that records what it is asked to show: the real
// libnotify and D-Bus path, without a desktop.
class FakeNotificationDaemon {
 public:
  // OnCall fills this by position. All four fields are strings, so reordering them would still
  // compile and would silently swap the values.
  struct Shown {
    std::string app, title, message, icon;
  };

  // If the bus cannot be started, the constructor returns early with no thread and no changed
  // environment; ok() then stays false and the destructor has nothing to stop.
  FakeNotificationDaemon() {
    gchar* out = nullptr;
    gint status = 0;
    // With --fork the command returns as soon as the bus is running, which lets the synchronous
    // spawn finish. The bus lives on in another process, so its pid has to be taken from the
    // output.
    const gchar* argv[] = {"dbus-daemon",       "--session",     "--fork",
                           "--print-address=1", "--print-pid=1", nullptr};
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                      &out, nullptr, &status, nullptr) ||
        status != 0) {
      g_free(out);
      return;
    }
    // The address is on the first line and the pid on the second; the limit of 3 leaves whatever
    // follows in one last piece.
    gchar** lines = g_strsplit(out, "\n", 3);
    address_ = lines[0] ? lines[0] : "";
    busPid_ = lines[0] && lines[1] ? std::atoi(lines[1]) : 0;
    g_strfreev(lines);
    g_free(out);
    // The address has to be in the environment before the code under test makes its first bus
    // connection.
    env_.emplace("DBUS_SESSION_BUS_ADDRESS", address_);
    server_ = std::thread([this] { Serve(); });
    // Without this wait a test could send its notification before the name has an owner. Checking
    // the flags in the predicate also covers a callback that fires before the wait begins.
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return owned_ || failed_; });
  }
  // The thread is joined before the bus is killed, so Serve gives up its name and drops its
  // connection while the bus is still there.
  ~FakeNotificationDaemon() {
    if (server_.joinable()) {
      g_main_loop_quit(loop_);
      server_.join();
    }
    if (busPid_ > 0) kill(busPid_, SIGTERM);
  }
  bool ok() const { return owned_; }
  std::vector<Shown> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  // Body of the server thread. GDBus delivers callbacks to the context that is the thread default
  // when an object is registered or a name requested, so the private context is pushed before
  // either happens, and the loop on that context then dispatches them here.
  void Serve() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    loop_ = g_main_loop_new(context, false);
    // This opens a connection of its own instead of the shared one of the process, so the fake
    // service and the client under test meet only through the bus. The message bus flag performs
    // the initial Hello call, without which no name can be owned.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {&FakeNotificationDaemon::OnCall, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so a client that sees the name also
    // finds the object behind it.
    if (bus && node)
      g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                        this, nullptr, nullptr);
    const guint owner =
        bus ? g_bus_own_name_on_connection(bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE,
                                           &OnOwned, &OnLost, this, nullptr)
            : 0;
    // With no connection there is no name request to report back, so the failure is signalled by
    // hand; otherwise the constructor would wait forever.
    if (!bus) OnLost(nullptr, nullptr, this);
    g_main_loop_run(loop_);
    if (owner) g_bus_unown_name(owner);
    if (node) g_dbus_node_info_unref(node);
    if (bus) g_object_unref(bus);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }
  static void OnOwned(GDBusConnection*, const gchar*, gpointer self) {
    auto* d = static_cast<FakeNotificationDaemon*>(self);
    std::lock_guard lock(d->mutex_);
    d->owned_ = true;
    d->ready_.notify_all();
  }
  static void OnLost(GDBusConnection*, const gchar*, gpointer self) {
    auto* d = static_cast<FakeNotificationDaemon*>(self);
    std::lock_guard lock(d->mutex_);
    d->failed_ = true;
    d->ready_.notify_all();
  }
  // Called on the server thread by the main loop. Each branch must answer the invocation exactly
  // once, or the caller would wait until its call times out.
  static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                     GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    auto* d = static_cast<FakeNotificationDaemon*>(self);
    const std::string name = method;
    if (name == "Notify") {
      const gchar *app = nullptr, *icon = nullptr, *title = nullptr, *body = nullptr;
      // The "&s" format lends pointers into the parameters, so nothing is freed here; the text is
      // copied when the Shown record is built. Child 1, a number, is skipped because no test looks
      // at it.
      g_variant_get_child(parameters, 0, "&s", &app);
      g_variant_get_child(parameters, 2, "&s", &icon);
      g_variant_get_child(parameters, 3, "&s", &title);
      g_variant_get_child(parameters, 4, "&s", &body);
      std::lock_guard lock(d->mutex_);
      d->shown_.push_back({app, title, body, icon});
      // The new size serves as the notification id, so the first one gets 1 and ids never repeat.
      // The record is stored before the reply goes out, so a test sees it as soon as its call has
      // returned.
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", guint(d->shown_.size())));
    } else if (name == "GetCapabilities") {
      const gchar* caps[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
    } else if (name == "GetServerInformation") {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "test", "1", "1.2"));
    } else {
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  std::string address_;
  int busPid_ = 0;
  // Optional, so that the variable is changed only after the bus has started, and put back when
  // the daemon object goes away.
  std::optional<test::ScopedEnv> env_;
  std::thread server_;
  GMainLoop* loop_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ready_;
  // Set on the server thread under mutex_, the same lock that guards shown_.
  bool owned_ = false, failed_ = false;
  std::vector<Shown> shown_;
};

// Each test runs in a process of its own (the bus connection is made once per process).
TEST(DesktopNotifier, ShowsThroughTheSessionBusNotificationService) {
  FakeNotificationDaemon daemon;
  if (!daemon.ok()) GTEST_SKIP() << "dbus-daemon could not start a private session bus";
  EXPECT_TRUE(
      detail::ShowDesktopNotification("Shadowstep", "Bonus", "Your Bonus is Ready", "appointment-soon"));
  const auto shown = daemon.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].app, "Shadowstep");
  EXPECT_EQ(shown[0].title, "Bonus");
  EXPECT_EQ(shown[0].message, "Your Bonus is Ready");
  EXPECT_EQ(shown[0].icon, "appointment-soon");
}

TEST(DesktopNotifier, WithoutANotificationServiceItFailsWithOneLogLine) {
  test::TempDir temp;
  // Nothing listens at this path, so the connection fails even on a machine with a working
  // desktop.
  test::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (temp / "no-bus").string());
  Log::Clear();
  Log::SetEcho(false);
  EXPECT_FALSE(detail::ShowDesktopNotification("Shadowstep", "a", "", "appointment-soon"));
  EXPECT_FALSE(detail::ShowDesktopNotification("Shadowstep", "b", "", "appointment-soon"));
  Log::SetEcho(true);
  // Both calls fail but only the first may log, so a missing service does not fill the log with
  // one line per reminder.
  int lines = 0;
  for (const std::string& line : Log::Lines())
    lines += line.find("desktop notifications") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace ss
