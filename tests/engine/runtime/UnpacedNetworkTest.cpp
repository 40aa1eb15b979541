/*
 * Runs a headless engine against a real loopback HTTP server whose answer comes late, and checks
 * in which frame that answer is seen. The server listens on its own thread, while the component
 * sends its request in Start and polls it from a sequence, noting the frame numbers. With waiting
 * for the network on, an answer or a timeout lands one frame after the question; with it off,
 * three frames pass before the answer is there. The URL and timeout are static, so each test sets
 * them before the scene is loaded.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Engine.h"

namespace ss {
namespace {

// A loopback server that answers "/slow" after a pause.
class SlowServer {
 public:
  explicit SlowServer(std::chrono::milliseconds pause) {
    server_.Get("/slow", [pause](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(pause);
      res.set_header("Connection", "close");
      res.set_content("late answer", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks until the server is stopped, so it needs a thread of its own. The port is
    // already bound by then, and the loop below holds the constructor until the server runs, so no
    // request can come too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SlowServer() {
    // The stop must come before the join: it is what makes the listening call return and the
    // thread end.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/slow"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Asks once at its start and notes the frame in which the answer was seen.
class Asker : public Component {
 public:
  static inline std::string url;
  static inline double timeoutSeconds = 10;
  std::shared_ptr<HttpRequest> request;
  uint64_t askedFrame = 0, answeredFrame = 0;
  void Start() override {
    askedFrame = Time::frameCount();
    request = HttpClient::Main().Get(url, HttpOptions{.totalTimeoutSeconds = timeoutSeconds});
    StartSequence("Wait", Wait());
  }
  Sequence Wait() {
    while (!request->IsDone()) co_await NextFrame{};
    answeredFrame = Time::frameCount();
  }
};

EngineOptions Headless(bool waitForNetwork) {
  EngineOptions options;
  options.inMemoryPrefs = true;
  options.seed = 1;
  options.waitForNetwork = waitForNetwork;
  return options;
}

Asker* AskIn(Engine& engine, int frames) {
  SceneManager::Register("Ask", [](Scene& scene) { scene.CreateObject("Asker").AddComponent<Asker>(); });
  EXPECT_TRUE(engine.LoadScene("Ask"));
  engine.StepFrames(frames);
  return SceneManager::Active().FindObjectOfType<Asker>();
}

TEST(UnpacedNetwork, AFrameWaitsForTheRequestsInFlightSoALateAnswerLandsInTheNextFrameEveryTime) {
  SlowServer server(std::chrono::milliseconds(150));
  Asker::url = server.url();
  struct Case {
    const char* what;
    double timeoutSeconds;
    bool failed;
  };
  // The same case runs three times because a landing that depended on thread timing could differ
  // from run to run. In the last case the 0.05 s timeout ends before the server's 150 ms pause,
  // and a failed request must count as done in the same frame as an answered one.
  for (const Case c : {Case{"answered", 10, false}, Case{"answered", 10, false}, Case{"answered", 10, false},
                       Case{"timed out", 0.05, true}}) {
    SCOPED_TRACE(c.what);
    Asker::timeoutSeconds = c.timeoutSeconds;
    Engine engine(Headless(true));
    const Asker* asker = AskIn(engine, 3);
    ASSERT_NE(asker, nullptr);
    ASSERT_TRUE(asker->request->IsDone());
    EXPECT_EQ(asker->answeredFrame, asker->askedFrame + 1);
    EXPECT_EQ(asker->request->Failed(), c.failed) << asker->request->Error();
    EXPECT_EQ(asker->request->Text(), c.failed ? "" : "late answer");
    // Only the three steps count, each one frame long: at a target of 60 frames per second that
    // would be 0.05 s, although an answered request alone takes 150 ms of real time.
    EXPECT_NEAR(Time::time(), 3.0 / Time::targetFrameRate(), 1e-9) << "game time does not count the wait";
  }
}

TEST(UnpacedNetwork, APacedEngineDoesNotWaitForTheNetwork) {
  SlowServer server(std::chrono::milliseconds(300));
  Asker::url = server.url();
  Asker::timeoutSeconds = 10;
  Engine engine(Headless(false));
  const Asker* asker = AskIn(engine, 3);
  ASSERT_NE(asker, nullptr);
  EXPECT_FALSE(asker->request->IsDone()) << "three frames take far less than the server's pause";
}

}  // namespace
}  // namespace ss
