/*
 * Sends real requests from HttpClient to a local server that runs on its own thread. The client
 * does its transfers in the background and hands over completions during frames, so the tests call
 * Send and then run frames through FramesUntil until the callback has filled a local variable.
 * They cover form posts, progress, transport errors, cancelling and certificate checks.
 */
#include "platform/net/http_client.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/support/engine_test.h"

namespace engine {
namespace {

class HttpClientTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Joins the header and the query value, so one look at the body shows that both arrived.
      res.set_content(req.get_header_value("X-Test") + "|" + req.get_param_value("q"), "text/plain");
    });
    server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Answer", "yes");
      res.set_content(req.get_header_value("Content-Type") + "|" + req.get_param_value("name") + "|" +
                          req.get_param_value("text"),
                      "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(3 * 1024 * 1024, 'b'), "application/octet-stream");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the 0.2 s time-out used below, and long enough for a request to be cancelled
      // while it waits.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    client_.reset();  // closes its kept-alive connections, so the server stops at once
    // The listening thread returns once the server has stopped, so join has to come second.
    server_.stop();
    thread_.join();
    EngineTest::TearDown();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Frames until `done` holds or five seconds of real time pass.
  template <class F>
  bool FramesUntil(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so a condition met in the very last frame still counts.
    return done();
  }

  std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>();
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(HttpClientTest, CompletionsRunOnTheMainThreadDuringAFrame) {
  HttpRequest get;
  get.url = Url("/echo?q=hello%20world");
  get.headers = {{"X-Test", "header"}};
  std::optional<HttpResponse> got;
  std::thread::id ran_on;
  client_->Send(get, [&](HttpResponse r) {
    got = std::move(r);
    ran_on = std::this_thread::get_id();
  });
  // Leaves time for the answer to arrive while no frame runs; the completion has to wait for one.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(got) << "a completion ran outside the frame loop";
  ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
  // The test's own thread runs the frames, so it is the one the callback must have run on.
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_TRUE(got->transport_ok);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "header|hello world");
}

TEST_F(HttpClientTest, PostsFormFieldsEscaped) {
  HttpRequest post;
  post.method = "POST";
  post.url = Url("/form");
  // The first value would split into two fields if & and = were sent as they are, and a bare +
  // would be read as a space. The other value adds letters outside ASCII, which must come back
  // byte for byte.
  post.form = {{"name", "a&b=c"}, {"text", "ünï code +/"}};
  std::optional<HttpResponse> got;
  client_->Send(post, [&](HttpResponse r) { got = std::move(r); });
  ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->body, "application/x-www-form-urlencoded|a&b=c|ünï code +/");
  // The server sent "X-Answer"; the client's headers can be looked up in lower case.
  EXPECT_EQ(got->headers["x-answer"], "yes");
}

TEST_F(HttpClientTest, ReportsProgressUpToTheWholeLength) {
  HttpRequest get;
  get.url = Url("/big");
  std::uint64_t last = 0, total = 0;
  int reports = 0;
  bool backwards = false;
  get.on_progress = [&](std::uint64_t received, std::uint64_t expected) {
    // Stays true once set, so a single step back anywhere in the transfer is remembered.
    backwards = backwards || received < last;
    last = received;
    total = expected;
    ++reports;
  };
  std::optional<HttpResponse> got;
  client_->Send(get, [&](HttpResponse r) { got = std::move(r); });
  ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->body.size(), 3U * 1024 * 1024);
  // How many reports come depends on how the data arrives, so the test asks for at least one and
  // checks the last.
  EXPECT_GE(reports, 1);
  EXPECT_FALSE(backwards);
  EXPECT_EQ(last, 3U * 1024 * 1024) << "the last report is the whole length";
  EXPECT_EQ(total, 3U * 1024 * 1024);
}

TEST_F(HttpClientTest, TransportFailuresAreReportedNotHidden) {
  struct Case {
    const char* what;
    std::string url;
    double timeout;
  };
  // The slow page answers after 1.5 s, so a limit of 0.2 s runs out first. The other two limits
  // are generous, as those requests should fail for their own reasons.
  const Case cases[] = {
      {"time-out", Url("/slow"), 0.2},
      {"nobody listening", "http://127.0.0.1:1/", 2},
      {"a scheme we do not speak", "file:///etc/passwd", 2},
  };
  for (const auto& c : cases) {
    HttpRequest r;
    r.url = c.url;
    r.timeout_seconds = c.timeout;
    std::optional<HttpResponse> got;
    client_->Send(r, [&](HttpResponse x) { got = std::move(x); });
    ASSERT_TRUE(FramesUntil([&] { return got.has_value(); })) << c.what;
    // A failure still runs the callback, with transport_ok false, a message and no body.
    EXPECT_FALSE(got->transport_ok) << c.what;
    EXPECT_FALSE(got->error.empty()) << c.what;
    EXPECT_TRUE(got->body.empty()) << c.what;
  }
}

TEST_F(HttpClientTest, ACancelledRequestNeverCompletes) {
  HttpRequest r;
  r.url = Url("/slow");
  bool ran = false;
  const auto id = client_->Send(r, [&](HttpResponse) { ran = true; });
  // Runs two frames with the request under way, so it is cancelled in flight and not before it has
  // begun.
  Frames(2);
  client_->Cancel(id);
  // The request has to leave the client's count even though its callback does not run.
  EXPECT_TRUE(FramesUntil([&] { return client_->InFlight() == 0; }));
  // A completion that was still queued would run in these frames.
  Frames(3);
  EXPECT_FALSE(ran);
}

TEST_F(HttpClientTest, CertificatesAreVerified) {
  const auto key = tempDir() / "key.pem";
  const auto cert = tempDir() / "cert.pem";
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key.string() +
      " -out " + cert.string() + " >/dev/null 2>&1";
  // The test depends on a command that may not be installed, so it is skipped, not failed, when no
  // certificate can be made.
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  tls.Get("/",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread t([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // The same self-signed certificate is used twice. Its name matches the address, and the setting
  // below is the one thing that differs between the requests.
  for (const bool verify : {true, false}) {
    HttpRequest r;
    r.url = "https://127.0.0.1:" + std::to_string(port) + "/";
    r.verify_certificates = verify;
    std::optional<HttpResponse> got;
    client_->Send(r, [&](HttpResponse x) { got = std::move(x); });
    ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
    // A certificate nobody vouches for is refused unless checking is switched off.
    EXPECT_EQ(got->transport_ok, !verify) << got->error;
  }
  // The order matters: the client lets go of its connections, the server stops, and then the
  // thread, which uses the local server by reference, is joined before that server goes out of
  // scope.
  client_.reset();
  tls.stop();
  t.join();
}

}  // namespace
}  // namespace engine
