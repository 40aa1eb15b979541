/*
 * Request handlers run on the server's threads while the test steps frames on its own, so the
 * canned answers and the records of requests are shared under one mutex and reached through
 * locking accessors. SetUp starts the server first, because the port it is given goes into the
 * configured server address and into the links of the default answer. Tests then swap answers,
 * step frames until a condition holds, and look at what was requested. TearDown drops the game
 * before the server and puts the global configuration back.
 */
#pragma once
// A loopback ad-configuration server and the game around it: headless, a temporary data folder, the
// store opener recorded. Frames are stepped while the real network does its part.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Config.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/UrlOpener.h"
#include "tests/support/PlayHarness.h"

namespace ss::test {

/// One canned HTTP answer.
struct Canned {
  int status = 200;
  std::string body;
  std::string type = "application/octet-stream";
  /// Content-Encoding sent with the body, if any.
  std::string encoding = "";
};

class AdServerFixture : public ::testing::Test {
 protected:
  static constexpr const char* kServerBanner = "1111222233334444/5555666677";
  static constexpr const char* kServerInterstitial = "1111222233334444/0000000002";
  static constexpr const char* kServerReward = "1111222233334444/0000000003";
  static constexpr const char* kStoreLink = "https://example.com/store/another-game";

  void SetUp() override {
    server_.Post("/ZeltaApp/getZeltaAds.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      posts_.push_back(req.body);
      contentTypes_.push_back(req.get_header_value("Content-Type"));
      // The answer is looked up at the time of the request, so a test can change it between two
      // managers. Only its status and body are used here; the type and encoding fields matter to
      // media answers alone.
      res.status = config_.status;
      res.set_content(config_.body, "application/json");
    });
    server_.Get("/media/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++mediaGets_;
      // The captured part is what follows the folder: a request for /media/pic.png looks up
      // "pic.png", which is also the key to use when setting media. A name that was not set gets a
      // 404 but is still counted.
      const auto found = media_.find(req.matches[1]);
      const Canned answer = found != media_.end() ? found->second : Canned{404, "no such file"};
      res.status = answer.status;
      res.set_content(answer.body, answer.type);
      // Only labels the body. Nothing here encodes it, so the test has to supply bytes that suit
      // the label.
      if (!answer.encoding.empty()) res.set_header("Content-Encoding", answer.encoding);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // The process id and the test name keep runs side by side out of each other's folder. Anything
    // left there under the same name is removed before use.
    folderPath_ = std::filesystem::temp_directory_path() /
                  ("ss_ads_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folderPath_);
    harness_ = std::make_unique<PlayHarness>(7);
    DataFolder::SetMain(DataFolder::Open(folderPath_));
    // The configuration is global to the process. This copy is put back at the end, so the address
    // with this test's port does not reach the next test.
    savedConfig_ = Config::Main();
    Config::Main().Set("adServerUrl", Url(""));
    // Records the address in place of opening it, and reports success to the caller.
    UrlOpener::SetHandler([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    SetConfig(GoodEntry());
  }

  void TearDown() override {
    harness_.reset();
    Config::Main() = savedConfig_;
    // Stopping makes the listening call return; without it the join below would wait forever.
    server_.stop();
    thread_.join();
    std::filesystem::remove_all(folderPath_);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  /// Element 0 of a good answer: server ids, the picture kind and a store link.
  nlohmann::json GoodEntry() const {
    // The media links contain the port, so an entry is usable only once the server is bound.
    return {{"admob_banner", kServerBanner},          {"admob_Interstitial", kServerInterstitial},
            {"admob_reward", kServerReward},          {"preview_priority", "image"},
            {"image_preview", Url("/media/pic.png")}, {"video_preview", Url("/media/clip.mp4")},
            {"preview_store_link", kStoreLink}};
  }
  void SetConfig(const nlohmann::json& entry) {
    // The inner braces make an array with the entry as its one element, the shape in which the
    // manager finds its ids.
    SetConfigAnswer({200, nlohmann::json{{"zelta_ads", {entry}}}.dump()});
  }
  void SetConfigAnswer(Canned answer) {
    std::lock_guard lock(mutex_);
    config_ = std::move(answer);
  }
  void SetMedia(const std::string& name, Canned answer) {
    std::lock_guard lock(mutex_);
    media_[name] = std::move(answer);
  }
  int MediaGets() {
    std::lock_guard lock(mutex_);
    return mediaGets_;
  }
  std::vector<std::string> Posts() {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can go through it while further requests
    // come in.
    return posts_;
  }

  /// Steps frames (sleeping a little between them, for the network) until `done` or `seconds` of real time.
  bool StepUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before each step, so one that already holds steps no frame at all.
    // The deadline is looked at only while it does not hold, and a timeout is reported as false
    // rather than as a test failure, which leaves the assertion to the caller.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      harness_->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  std::filesystem::path DataFile(const std::string& name) const { return folderPath_ / name; }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  Canned config_;
  std::map<std::string, Canned> media_;
  int mediaGets_ = 0;
  std::vector<std::string> posts_, contentTypes_;
  std::filesystem::path folderPath_;
  std::unique_ptr<PlayHarness> harness_;
  Config savedConfig_;
  std::vector<std::string> opened_;
};

}  // namespace ss::test
