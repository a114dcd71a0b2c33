// The front door against clients that break the rules: bodies and headers past the limits, in
// any transfer encoding; bodies sent before their sender is known; slow and idle connections;
// too many connections or calls from one address.

#include <atomic>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "server/front_door.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using FrontDoorTest = ServerTest;

const std::string kUpdatePath = "/veridane-local/us-central1/onUpdateUserData";

std::string Head(const std::string& path, const std::string& token, const std::string& extra) {
  std::string head = "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
  if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
  return head + extra + "\r\n";
}

std::string Chunked(const std::string& body, std::size_t chunk) {
  std::string out;
  char size[32];
  for (std::size_t at = 0; at < body.size(); at += chunk) {
    const auto part = body.substr(at, chunk);
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    out += size + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

TEST_F(FrontDoorTest, AChunkedBodyOverTheLimitIsRefusedAndNothingStored) {
  config_.max_body_bytes = 64 * 1024;
  config_.max_account_bytes = 64 * 1024 * 1024;
  StartService();
  auto s = SignUp();
  GetAll(s);
  const auto body = [&](std::size_t nick) {
    return nlohmann::json{{"data",
                           {{"UUID", s.uid},
                            {"DT", std::to_string(s.dt)},
                            {"PACKET", Json{{"NICK", std::string(nick, 'n')}}.dump()}}}}
        .dump();
  };
  // Within the limit a chunked body is read like any other.
  {
    RawConnection c(service().port());
    ASSERT_TRUE(
        c.Send(Head(kUpdatePath, s.id_token, "Transfer-Encoding: chunked\r\n") + Chunked(body(1000), 300)));
    const auto a = c.Read();
    EXPECT_EQ(a.status, 200) << a.body;
  }
  {
    RawConnection c(service().port());
    c.Send(Head(kUpdatePath, s.id_token, "Transfer-Encoding: chunked\r\n") + Chunked(body(200 * 1024), 4096));
    EXPECT_EQ(c.Read().status, 413);
  }
  EXPECT_EQ(GetAll(s)["NICK"].get<std::string>().size(), 1000U);
}

TEST_F(FrontDoorTest, ABodyFromAnUnknownSenderIsRefusedBeforeItIsRead) {
  auto s = SignUp();
  GetAll(s);
  struct Case {
    const char* what;
    std::string token;
    std::string framing;
  };
  const Case cases[] = {
      {"no token, a length within the limit", "", "Content-Length: 200000\r\n"},
      {"no token, chunked", "", "Transfer-Encoding: chunked\r\n"},
      {"a forged token, chunked", s.id_token + "x", "Transfer-Encoding: chunked\r\n"},
  };
  for (const auto& c : cases) {
    RawConnection conn(service().port());
    // Only the head and a first piece go out: the answer comes without the rest.
    ASSERT_TRUE(conn.Send(Head(kUpdatePath, c.token, c.framing) + "4000\r\n" + std::string(16384, '{')));
    const auto a = conn.Read();
    EXPECT_EQ(a.status, 401) << c.what;
    EXPECT_EQ(nlohmann::json::parse(a.body, nullptr, false)["error"]["status"], "UNAUTHENTICATED") << c.what;
    EXPECT_TRUE(conn.ClosedWithin(5000)) << c.what;
  }
  // A signed-in caller's body past the limit is refused from its stated length alone.
  RawConnection conn(service().port());
  ASSERT_TRUE(conn.Send(Head(kUpdatePath, s.id_token, "Content-Length: 314572800\r\n")));
  EXPECT_EQ(conn.Read().status, 413);
}

TEST_F(FrontDoorTest, HeaderFloodsAreRefused) {
  struct Case {
    const char* what;
    int lines;
    std::size_t line_bytes;
  };
  const Case cases[] = {
      {"400,000 header lines", 400000, 8}, {"one huge line", 1, 64 * 1024}, {"200 short fields", 200, 4}};
  for (const auto& c : cases) {
    RawConnection conn(service().port());
    std::string head = "GET /AOS/3/BundleData.json HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < c.lines; ++i)
      head += "X" + std::to_string(i) + ": " + std::string(c.line_bytes, 'v') + "\r\n";
    conn.Send(head + "\r\n");  // the server may stop reading part way
    EXPECT_EQ(conn.Read().status, 431) << c.what;
  }
  // The same request within the limits is served.
  RawConnection conn(service().port());
  conn.Send("GET /AOS/3/BundleData.json HTTP/1.1\r\nHost: x\r\nX-A: 1\r\n\r\n");
  EXPECT_EQ(conn.Read().status, 200);
}

TEST_F(FrontDoorTest, SlowAndIdleClientsAreDroppedWhileOthersAreServed) {
  config_.header_timeout_seconds = 1;
  config_.keep_alive_seconds = 1;
  config_.threads = 2;
  StartService();
  // More dripping clients than there are workers.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 40; ++i) {
    slow.push_back(std::make_unique<RawConnection>(service().port()));
    slow.back()->Send("GET /AOS/3/BundleData.json HTTP/1.1\r\nHost: x\r\n");
  }
  for (int i = 0; i < 5; ++i) {
    const auto s = SignUp();
    EXPECT_FALSE(s.uid.empty());
    slow[static_cast<std::size_t>(i)]->Send("X-Drip: " + std::to_string(i) + "\r\n");
  }
  for (auto& c : slow) EXPECT_TRUE(c->ClosedWithin(5000));

  // A kept-alive connection is closed once idle.
  RawConnection idle(service().port());
  idle.Send("GET /AOS/3/BundleData.json HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(idle.Read().status, 200);
  EXPECT_TRUE(idle.ClosedWithin(5000));
}

TEST_F(FrontDoorTest, ConnectionsPerAddressAreBounded) {
  config_.max_connections_per_address = 3;
  StartService();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(service().port()));
  RawConnection extra(service().port());
  EXPECT_TRUE(extra.ClosedWithin(5000));
  held.pop_back();
  // The freed place is taken by the next connection.
  for (int attempt = 0; attempt < 50; ++attempt) {
    RawConnection next(service().port());
    next.Send("GET /AOS/3/BundleData.json HTTP/1.1\r\nHost: x\r\n\r\n");
    if (next.Read(200).status == 200) return;
  }
  ADD_FAILURE() << "no connection was taken after one closed";
}

TEST_F(FrontDoorTest, SignUpsAndCallsPerAddressAreRateLimited) {
  config_.signups_per_minute = 3;
  config_.calls_per_second = 0;
  StartService();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(SignUp().uid.empty());
  int status = 0;
  const auto j =
      Identity("/identitytoolkit.googleapis.com/v1/accounts:signUp", nlohmann::json::object(), &status);
  EXPECT_EQ(status, 400);
  EXPECT_EQ(j["error"]["message"], "TOO_MANY_ATTEMPTS_TRY_LATER");

  config_.signups_per_minute = 0;
  config_.calls_per_second = 1;  // a burst of two
  StartService();
  EXPECT_EQ(Call("onGetServerDataV2", nullptr, "").status, 200);
  EXPECT_EQ(Call("onGetServerDataV2", nullptr, "").status, 200);
  const auto refused = Call("onGetServerDataV2", nullptr, "");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body["error"]["status"], "RESOURCE_EXHAUSTED");
}

TEST_F(FrontDoorTest, ABodyWaitsForContinueWhenAsked) {
  auto s = SignUp();
  GetAll(s);
  const auto body =
      nlohmann::json{
          {"data", {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", Json{{"NICK", "Ada"}}.dump()}}}}
          .dump();
  RawConnection c(service().port());
  ASSERT_TRUE(
      c.Send(Head(kUpdatePath, s.id_token,
                  "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n")));
  EXPECT_EQ(c.Read().status, 100);
  ASSERT_TRUE(c.Send(body));
  EXPECT_EQ(c.Read().status, 200);
  EXPECT_EQ(GetAll(s)["NICK"], "Ada");
}

TEST_F(FrontDoorTest, StoppingDropsIdleConnectionsAndFinishesAnswersInHand) {
  config_.keep_alive_seconds = 60;
  StartService();
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(std::make_unique<RawConnection>(service().port()));
    idle.back()->Send("GET /AOS/3/BundleData.json HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_EQ(idle.back()->Read().status, 200);
  }
  // A header that has not come whole is no request in hand.
  RawConnection dripping(service().port());
  dripping.Send("GET /AOS/3/BundleData.json HTTP/1.1\r\nHost: x\r\n");
  const auto started = std::chrono::steady_clock::now();
  StopService();
  // Far sooner than the idle connections' minute, and without the grace given to answers.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  for (auto& c : idle) EXPECT_TRUE(c->ClosedWithin(1000));
  EXPECT_TRUE(dripping.ClosedWithin(1000));
  StartService();
}

TEST(FrontDoorStopTest, NothingListensOnceStopReturns) {
  // Stopped on a busy machine, where its threads get the processor late: a connect must then be
  // refused, not taken into a backlog nobody reads (a caller would wait out its own time-out).
  std::atomic<bool> busy{true};
  std::vector<std::thread> load;
  for (unsigned i = 0; i < 2 * std::max(1U, std::thread::hardware_concurrency()); ++i) {
    load.emplace_back([&busy] {
      while (busy.load(std::memory_order_relaxed)) {
      }
    });
  }
  int listening = 0;
  for (int round = 0; round < 40; ++round) {
    FrontDoorLimits limits;
    limits.workers = 1;
    limits.io_threads = 1;
    FrontDoor door(limits, [](const HttpRequest&) { return Admission{}; },
                   [](HttpRequest&) { return HttpResponse{}; });
    std::string error;
    ASSERT_TRUE(door.Bind("127.0.0.1", 0, error)) << error;
    door.Start();
    door.Stop();
    if (RawConnection(door.port()).ok()) ++listening;
  }
  busy = false;
  for (auto& t : load) t.join();
  EXPECT_EQ(listening, 0);
}

}  // namespace
}  // namespace backend::testing
