/*
 * Checks which addresses may be opened and how they reach the system. Open filters the address
 * first and then passes it to a handler; one fixture installs a recording handler, the other
 * clears it so that the default one runs a fake xdg-open found through PATH. The fake runs in a
 * process of its own, so its output is awaited by polling for a file.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>
#include <vector>

#include "tests/engine/platform/PlatformTestUtil.h"

namespace ss {
namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures the fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    UrlOpener::SetHandler([this](const std::string& url) {
      opened_.push_back(url);
      return handlerResult_;
    });
  }
  void TearDown() override { UrlOpener::SetHandler({}); }

  std::vector<std::string> opened_;
  bool handlerResult_ = true;
};

TEST(UrlOpenerCheckTest, OnlyHttpAndHttpsAddressesWithAHostAreOpenable) {
  for (const char* url : {"http://example.com", "https://example.com/path?q=1&r=2#frag",
                          "HTTPS://EXAMPLE.COM", "http://127.0.0.1:8080/"}) {
    EXPECT_TRUE(UrlOpener::IsOpenable(url)) << url;
  }
  for (const char* url : {"", "example.com", "file:///etc/passwd", "ftp://example.com", "javascript:alert(1)",
                          "mailto:a@b.c", "http://", "https:///path", "http:/example.com",
                          "httpx://example.com", " https://example.com", "https://example.com/a b",
                          "https://example.com/\n", "-https://example.com", "market://details?id=x"}) {
    EXPECT_FALSE(UrlOpener::IsOpenable(url)) << url;
  }
}

TEST_F(UrlOpenerTest, OpenableAddressesGoToTheHandlerAndOthersAreRefused) {
  EXPECT_TRUE(UrlOpener::Open("https://example.com/store"));
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  EXPECT_FALSE(UrlOpener::Open("intent://scan"));
  // The handler's false becomes the result of Open although the address did reach it, so the list
  // below holds two entries, not one.
  handlerResult_ = false;
  EXPECT_FALSE(UrlOpener::Open("http://example.com/down"));
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.com/store", "http://example.com/down"}));
}

// A stand-in xdg-open on PATH records how many arguments it got and the first one.
class SystemOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UrlOpener::SetHandler({});
    fs::path script = temp_ / "bin" / "xdg-open";
    // The script writes out.tmp and then renames it within the same folder, so out.txt appears
    // with its full content and the poll cannot read half of it.
    test::WriteFile(script, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" + (temp_ / "out.tmp").string() +
                                "'\nmv '" + (temp_ / "out.tmp").string() + "' '" + Out().string() + "'\n");
    chmod(script.c_str(), 0755);
  }

  fs::path Out() const { return temp_ / "out.txt"; }

  std::string AwaitOutput() const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(Out()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return test::ReadFile(Out());
  }

  test::TempDir temp_;
};

TEST_F(SystemOpenerTest, DefaultHandlerPassesTheAddressAsOneArgumentWithoutAShell) {
  // The fake's folder comes first to win over an installed xdg-open; the system folders stay
  // because the script needs mv.
  test::ScopedEnv path("PATH", (temp_ / "bin").string() + ":/usr/bin:/bin");
  // A shell would expand or split this address. ${IFS} yields a space there without containing
  // one, which the address check would refuse.
  const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}pwned)';\"|x`id`";
  ASSERT_TRUE(UrlOpener::Open(url));
  EXPECT_EQ(AwaitOutput(), "1\n" + url);
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(SystemOpenerTest, MissingSystemOpenerIsReportedAsFailure) {
  // Nothing creates this folder, so no xdg-open can be found and the failed launch has to be
  // reported to the caller.
  test::ScopedEnv path("PATH", (temp_ / "empty").string());
  EXPECT_FALSE(UrlOpener::LaunchSystemOpener("https://example.com/"));
}

}  // namespace
}  // namespace ss
