/*
 * Runs the HTTP client against a live httplib server bound to a free loopback port. The server
 * answers on its own thread, while the test thread pumps the client with Update, through Await or
 * through a loop that also times each call. SetUp registers the routes and waits for the server to
 * listen before a test sends anything, and TearDown destroys the client before it stops the server
 * and joins the thread. Requests are handles that the tests read once IsDone is true: status,
 * error text and body. The tests without the fixture cover form encoding, the loading of the curl
 * module and the ownership of the main client.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/net/detail/CurlApi.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

namespace ss {
namespace {

using Clock = std::chrono::steady_clock;

// Pumps the client the way the frame loop does until `request` is done or `limitSeconds` of real time pass.
bool Await(HttpClient& client, const HttpRequest& request, double limitSeconds = 5.0) {
  // The deadline comes from a steady clock, so a change of the system time cannot move it. A
  // request that never ends makes the caller's ASSERT_TRUE fail instead of hanging the run.
  auto deadline = Clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!request.IsDone() && Clock::now() < deadline) {
    client.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asks the request again rather than the clock, so one that finishes in the last Update before
  // the deadline still counts as done.
  return request.IsDone();
}

// Gzip of `size` zero bytes: a few kilobytes on the wire that inflate to `size`.
std::string GzipOfZeros(size_t size) {
  // Value initialisation leaves zalloc, zfree and opaque null, which deflateInit2 reads to choose
  // zlib's default allocator.
  z_stream z{};
  // 15 asks for the largest window, 32 KB, and the added 16 selects a gzip header and trailer
  // instead of the zlib wrapper. The result must be gzip because the routes send it with a gzip
  // Content-Encoding.
  EXPECT_EQ(deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  // One zeroed 1 MiB block serves as input over and over, so packing 256 MiB never needs that much
  // memory.
  std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 16);
  std::string packed;
  // Feeds the input in blocks of at most 1 MiB. For 100000 bytes the first chunk is the whole
  // input, left drops to 0 and the stream finishes in one pass; for 256 MiB there are 256 passes,
  // and just the last one finishes.
  for (size_t left = size; left > 0 || z.avail_in > 0;) {
    const size_t chunk = std::min(left, zeros.size());
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(chunk);
    left -= chunk;
    // Z_FINISH goes with the last chunk alone. It makes deflate write the remaining data and the
    // gzip trailer, without which the stream would be cut short for the receiver.
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled output buffer means deflate may hold more, so it is called again with an
    // empty one. Space left over means that the chunk has been consumed, and next_in may then be
    // pointed back at the zeros.
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      packed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (flush == Z_FINISH) break;
  }
  deflateEnd(&z);
  return packed;
}

// Pumps like the frame loop until `request` is done; returns the longest single Update in seconds.
double LongestUpdateUntilDone(HttpClient& client, const HttpRequest& request) {
  // The 10 s limit lies above the 8 s total timeout its caller sets, so the client's own timeout
  // gets to end a stuck transfer first.
  double longest = 0;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!request.IsDone() && Clock::now() < deadline) {
    // The clock brackets Update alone; the sleep below stays out of the measurement.
    auto before = Clock::now();
    client.Update();
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return longest;
}

// Gives each test its own server and client. The routes are picked for their behaviour: plain and
// binary bodies, chosen statuses, a late answer, bodies that are large, endless or compressed, and
// redirects.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello world", "text/plain");
    });
    server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length of 4 matters: the first byte is zero, so a string built from the
      // literal alone would be empty.
      res.set_content(std::string("\x00\x01\xff\x7f", 4), "application/octet-stream");
    });
    // Reports both the raw body and the fields httplib decoded from it, so a test can check the
    // encoding on the wire and its meaning separately.
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json reply;
      reply["contentType"] = req.get_header_value("Content-Type");
      reply["body"] = req.body;
      // A repeated name would overwrite the earlier value, so the fields posted here need distinct
      // names.
      for (const auto& [name, value] : req.params) reply["fields"][name] = value;
      res.set_content(reply.dump(), "application/json");
    });
    server_.Get("/status/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("status page", "text/plain");
    });
    // Sleeps longer than the 0.3 s total timeout one test sets, so the timeout is reached before
    // an answer exists.
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(300000, 'x'), "text/plain");
    });
    // The provider never marks the sink as done, so httplib keeps asking for another 64 KiB block.
    // The response ends when write fails, which happens once the client has closed the connection.
    server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        static const std::string block(1 << 16, 'e');
        return sink.write(block.data(), block.size());
      });
    });
    // The function-local static is built on the first request and reused afterwards, since packing
    // 256 MiB takes time. The Content-Encoding header is what tells the client to inflate the
    // body.
    server_.Get("/gzip-bomb", [](const httplib::Request&, httplib::Response& res) {
      static const std::string bomb = GzipOfZeros(size_t{256} << 20);
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "application/json");
    });
    server_.Get("/gzip-small", [](const httplib::Request&, httplib::Response& res) {
      static const std::string packed = GzipOfZeros(100000);
      res.set_header("Content-Encoding", "gzip");
      res.set_content(packed, "text/plain");
    });
    server_.Get("/to-hello",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // Binding happens on the test thread, before the server thread starts, so port_ is already set
    // when Url reads it. A failed bind gives a value that is not positive and ends the setup here.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // listen_after_bind blocks until the server is stopped, hence the separate thread. The wait
    // below ensures that the server is running before a test sends a request or TearDown calls
    // stop.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // The client closes its kept-alive connections first, so the server need not wait them out.
    clientHolder_.reset();
    // stop has to come before join: it makes listen_after_bind return, and join would otherwise
    // wait forever.
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Held by pointer so that TearDown can destroy the client ahead of the server.
  std::unique_ptr<HttpClient> clientHolder_ = std::make_unique<HttpClient>();
  // Must be declared after clientHolder_, because members are initialised in declaration order and
  // this one dereferences it. It dangles once TearDown has reset the holder.
  HttpClient& client_ = *clientHolder_;
};

TEST_F(HttpClientTest, GetDeliversTheBodyAsTextAndBytes) {
  auto text = client_.Get(Url("/hello"));
  auto bytes = client_.Get(Url("/bytes"));
  // Get returns before its answer arrives. Both requests are therefore in flight together, which
  // the pending count of 2 confirms.
  EXPECT_FALSE(text->IsDone());
  EXPECT_EQ(client_.PendingCount(), 2u);
  EXPECT_FALSE(client_.Settled()) << "answers are still to come";
  ASSERT_TRUE(Await(client_, *text));
  ASSERT_TRUE(Await(client_, *bytes));
  EXPECT_TRUE(client_.Settled());
  EXPECT_FALSE(text->Failed());
  EXPECT_EQ(text->Error(), "");
  EXPECT_EQ(text->Status(), 200);
  EXPECT_EQ(text->Text(), "hello world");
  // The casts to void pointers let a byte pointer be compared with a character pointer, and keep
  // gtest from printing either as a C string.
  EXPECT_EQ(static_cast<const void*>(text->Bytes().data()), static_cast<const void*>(text->Text().data()))
      << "the bytes are a view of the one body, not a copy";
  EXPECT_EQ(text->Bytes().size(), text->Text().size());
  EXPECT_EQ(std::vector<uint8_t>(bytes->Bytes().begin(), bytes->Bytes().end()),
            (std::vector<uint8_t>{0x00, 0x01, 0xff, 0x7f}));
  EXPECT_EQ(client_.PendingCount(), 0u);
  // TakeText empties the request's body, so it has to come after the comparison of the bytes
  // above.
  EXPECT_EQ(bytes->TakeText(), std::string("\x00\x01\xff\x7f", 4)) << "handed over whole";
  EXPECT_TRUE(bytes->Bytes().empty());
}

TEST_F(HttpClientTest, PostFormFieldsArriveIntactThroughEscaping) {
  // Each value would be damaged by a missing escape. Sent raw, "x&y=z" would split into a second
  // field named y, "1+1" would arrive as "1 1", and "100%25" as "100%".
  std::vector<std::pair<std::string, std::string>> fields = {
      {"plain", "abc123"},   {"space", "a b"},     {"amp&eq", "x&y=z"}, {"plus", "1+1"},
      {"percent", "100%25"}, {"unicode", "ünï ✓"}, {"empty", ""},       {"newline", "line1\nline2"},
      {"slash", "/?#[]@!$"},
  };
  auto request = client_.PostForm(Url("/echo"), fields);
  ASSERT_TRUE(Await(client_, *request));
  ASSERT_FALSE(request->Failed()) << request->Error();
  nlohmann::json reply = nlohmann::json::parse(request->Text());
  EXPECT_EQ(reply["contentType"], "application/x-www-form-urlencoded");
  EXPECT_EQ(reply["body"], HttpClient::FormEncode(fields));
  // Comparing the counts catches a value that was split into extra fields, which the loop over the
  // expected names would not notice.
  ASSERT_EQ(reply["fields"].size(), fields.size());
  for (const auto& [name, value] : fields) EXPECT_EQ(reply["fields"][name], value) << name;
}

TEST(HttpClientFormTest, FormEncodingEscapesEverythingButUnreservedCharacters) {
  EXPECT_EQ(HttpClient::FormEncode({}), "");
  // A space becomes a plus sign, while a real plus becomes %2B, so the two stay distinct. The
  // characters * - . _ pass unchanged, but ~ is escaped as %7E.
  EXPECT_EQ(HttpClient::FormEncode({{"a b", "c&d=e"}, {"k", "*-._~+%"}}), "a+b=c%26d%3De&k=*-._%7E%2B%25");
  // Escaping works on bytes, not characters: the two UTF-8 bytes of one letter give two upper-case
  // escapes.
  EXPECT_EQ(HttpClient::FormEncode({{"u", "\xc3\xbc"}}), "u=%C3%BC");
}

// A status of 400 or more counts as a failure although the transfer itself worked, so the status
// and the body stay readable beside the error text, for example "HTTP 404".
TEST_F(HttpClientTest, ErrorStatusesGiveAnErrorStateButKeepTheBody) {
  for (int code : {400, 404, 500, 503}) {
    auto request = client_.Get(Url("/status/" + std::to_string(code)));
    ASSERT_TRUE(Await(client_, *request));
    EXPECT_TRUE(request->Failed()) << code;
    EXPECT_EQ(request->Status(), code);
    EXPECT_EQ(request->Error(), "HTTP " + std::to_string(code));
    EXPECT_EQ(request->Text(), "status page");
  }
  auto fine = client_.Get(Url("/status/204"));
  ASSERT_TRUE(Await(client_, *fine));
  EXPECT_FALSE(fine->Failed());
  EXPECT_EQ(fine->Status(), 204);
}

TEST_F(HttpClientTest, RefusedConnectionGivesAnErrorState) {
  // A socket bound but never listening owns the port, so the connection is refused and nothing else takes it.
  int socketFd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  // The port stays 0 from the value initialisation, which makes bind pick a free one; getsockname
  // then reads back which one it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  int closedPort = ntohs(address.sin_port);

  auto request = client_.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
  bool done = Await(client_, *request);
  // Closed after the wait, so the port stays taken during the attempt, and before the assertion,
  // so a failure does not leak the socket.
  close(socketFd);
  ASSERT_TRUE(done);
  EXPECT_TRUE(request->Failed());
  // Status 0 means that no HTTP answer came; the error text is then the sole description of what
  // happened.
  EXPECT_EQ(request->Status(), 0);
  EXPECT_FALSE(request->Error().empty());
}

// Uses its own loop instead of Await because it needs the duration of each Update. Connecting
// succeeds quickly, so it is the total limit of 0.3 s that ends the request.
TEST_F(HttpClientTest, TotalTimeoutGivesAnErrorStateWithoutBlockingUpdate) {
  auto request =
      client_.Get(Url("/slow"), HttpOptions{.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 0.3});
  double longestUpdate = 0;
  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!request->IsDone() && Clock::now() < deadline) {
    auto before = Clock::now();
    client_.Update();
    longestUpdate = std::max(longestUpdate, std::chrono::duration<double>(Clock::now() - before).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Failed());
  EXPECT_EQ(request->Text(), "");
  EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
  // The server answers after 1 s; an Update that waited for it would take about that long.
  EXPECT_LT(longestUpdate, 0.25);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreSentOthersAreRefusedAtOnceWithAWarning) {
  const std::string port = std::to_string(port_);
  // The list mixes other schemes, a scheme that merely begins with http, a missing slash, a
  // missing scheme and an empty address. Several point at the live server's port, so nothing but
  // the address rule stands in their way.
  for (const std::string& url :
       {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + port + "/", "dict://127.0.0.1:" + port,
        "gopher://127.0.0.1:" + port + "/", "telnet://127.0.0.1:" + port,
        "httpx://127.0.0.1:" + port + "/hello", "http:/127.0.0.1:" + port + "/hello",
        "127.0.0.1:" + port + "/hello", std::string()}) {
    // Cleared for each address, since the comparison below expects exactly one line in the log.
    Log::Clear();
    auto request = client_.Get(url);
    // No Update has run yet, so the refusal must have been made inside Get itself.
    EXPECT_TRUE(request->IsDone()) << "refused before any transfer: " << url;
    EXPECT_EQ(client_.PendingCount(), 0u) << url;
    EXPECT_TRUE(request->Failed()) << url;
    EXPECT_EQ(request->Status(), 0) << url;
    EXPECT_TRUE(request->Bytes().empty()) << url;
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{"warning: HTTP request to " + url +
                                                     " failed: only http and https addresses are fetched"});
  }
  // The scheme's case is no part of the rule.
  for (const std::string& url :
       {"HTTP://127.0.0.1:" + port + "/hello", "Http://127.0.0.1:" + port + "/hello"}) {
    auto request = client_.Get(url);
    ASSERT_TRUE(Await(client_, *request)) << url;
    EXPECT_FALSE(request->Failed()) << url << ": " << request->Error();
    EXPECT_EQ(request->Text(), "hello world") << url;
  }
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttpAddresses) {
  // Both start at an allowed http address, so the check on the first address cannot tell them
  // apart; the rule has to hold for the redirect target too.
  auto toHello = client_.Get(Url("/to-hello"));
  auto toFile = client_.Get(Url("/to-file"));
  ASSERT_TRUE(Await(client_, *toHello));
  ASSERT_TRUE(Await(client_, *toFile));
  EXPECT_FALSE(toHello->Failed()) << toHello->Error();
  EXPECT_EQ(toHello->Text(), "hello world");
  EXPECT_TRUE(toFile->Failed());
  EXPECT_EQ(toFile->Text().find("localhost"), std::string::npos);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsOutstandingRequests) {
  // A client of its own, because the fixture's must live until TearDown.
  auto client = std::make_unique<HttpClient>();
  auto started = client->Get(Url("/slow"));
  client->Update();
  // Added after the last Update, so the destructor meets one request that has been pumped and one
  // that has not. Both must end as aborted, or a caller waiting on IsDone would wait forever.
  auto neverPumped = client->Get(Url("/slow"));
  client.reset();
  // The handles are read after the client is gone, so a request's state must not depend on the
  // client's lifetime.
  for (const auto& request : {started, neverPumped}) {
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Failed());
    EXPECT_NE(request->Error().find("aborted"), std::string::npos) << request->Error();
  }
}

TEST_F(HttpClientTest, BodiesOverTheCapFailCleanlyCountedAfterDecompression) {
  struct Case {
    const char* path;
    size_t cap;
    bool fails;
  };
  const Case cases[] = {
      {"/big", 100000, true},          // declared length over the cap
      {"/big", 300000, false},         // exactly at the cap
      {"/endless", 1 << 20, true},     // never ends: stopped at the cap, long before the timeout
      {"/gzip-bomb", 1 << 20, true},   // ~256 KB on the wire, 256 MiB inflated
      {"/gzip-small", 100000, false},  // inflates to exactly the cap
      {"/gzip-small", 99999, true},    // one byte over once inflated, though tiny on the wire
  };
  for (const Case& c : cases) {
    auto request = client_.Get(Url(c.path), HttpOptions{.totalTimeoutSeconds = 8, .maxBodyBytes = c.cap});
    const double longestUpdate = LongestUpdateUntilDone(client_, *request);
    ASSERT_TRUE(request->IsDone()) << c.path;
    EXPECT_EQ(request->Failed(), c.fails) << c.path << " cap " << c.cap << ": " << request->Error();
    if (c.fails) {
      // Checking the reason matters: the endless body would also fail by running into its timeout,
      // and that must not pass for the cap at work.
      EXPECT_NE(request->Error().find("larger than the limit"), std::string::npos) << request->Error();
      EXPECT_TRUE(request->Bytes().empty()) << c.path;
    } else {
      // In the passing cases the cap equals the full body length, so it doubles as the expected
      // size.
      EXPECT_EQ(request->Bytes().size(), c.cap) << c.path;
    }
    // No frame waits for the transfer: each Update does only the work already on the socket.
    EXPECT_LT(longestUpdate, 0.25) << c.path;
  }
}

TEST_F(HttpClientTest, NoBodyRequestsGetTheStatusWithoutReadingTheBody) {
  struct Case {
    const char* path;
    long status;
  };
  // An endless body, and a declared length far over the cap, are never read, so neither fails.
  const Case cases[] = {{"/endless", 200}, {"/big", 200}, {"/status/404", 404}};
  for (const Case& c : cases) {
    auto request =
        client_.Get(Url(c.path), HttpOptions{.totalTimeoutSeconds = 3, .maxBodyBytes = 1000, .noBody = true});
    ASSERT_TRUE(Await(client_, *request)) << c.path;
    // Skipping the body leaves the status rule alone: 404 still fails, 200 does not.
    EXPECT_EQ(request->Failed(), c.status >= 400) << c.path << ": " << request->Error();
    EXPECT_EQ(request->Status(), c.status) << c.path;
    EXPECT_TRUE(request->Bytes().empty()) << c.path;
  }
}

// libcurl sits in a module loaded on the first request; one that cannot be loaded is refused with a reason.
TEST(HttpClientModuleTest, AnHttpModuleThatCannotBeLoadedIsRefusedWithAReason) {
  // The process id in the name keeps test runs going on at the same time from sharing the file.
  const std::filesystem::path text =
      std::filesystem::temp_directory_path() / ("ss_net_not_a_module_" + std::to_string(getpid()) + ".so");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loader opens it.
  std::ofstream(text) << "plain text";
  // Three ways to fail: a path that does not exist, a file that is no shared library, and a real
  // library that lacks the curl functions.
  for (const std::filesystem::path& module :
       {std::filesystem::path("/nonexistent/ss_curl_module.so"), text, std::filesystem::path("libm.so.6")}) {
    std::string error;
    EXPECT_EQ(detail::LoadCurlApi(module, &error), nullptr) << module;
    EXPECT_NE(error.find("HTTP is not available"), std::string::npos) << module << ": " << error;
  }
  std::filesystem::remove(text);
}

TEST(HttpClientMainTest, MainIsCreatedOnDemandAndInstallHandsBackThePreviousClient) {
  // Takes out whatever client is installed, so that Main has to create one, and keeps it to put
  // back at the end.
  auto saved = HttpClient::Install(nullptr);
  HttpClient& created = HttpClient::Main();
  EXPECT_EQ(&created, &HttpClient::Main());
  auto replacement = std::make_unique<HttpClient>();
  HttpClient* raw = replacement.get();
  // Ownership of the created client passes to previous, which keeps the reference above valid for
  // the comparison.
  auto previous = HttpClient::Install(std::move(replacement));
  EXPECT_EQ(previous.get(), &created);
  EXPECT_EQ(&HttpClient::Main(), raw);
  // Restores the earlier state for other tests. The replacement comes back as the discarded return
  // value and is destroyed here, so raw must not be used afterwards.
  HttpClient::Install(std::move(saved));
}

}  // namespace
}  // namespace ss
