/*
 * Sends one signed follower request from the Twitter wrapper to an HTTP server on loopback and
 * checks its OAuth header. The server's thread stores the header while the test runs frames until
 * the callback has answered. The header is then split into fields, and the signature is computed a
 * second time from the nonce and timestamp that the client chose.
 */
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

#include "client/bridges/vt_twitter.h"
#include "platform/services/jwt.h"
#include "platform/services/oauth1_signer.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

// The API host on loopback: it keeps the Authorization header of each request.
class TwitterApiTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    server_.Get("/1.1/followers/ids.json", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on the server's thread and the test reads header_ on its own, so both
      // take the mutex.
      std::lock_guard lock(mutex_);
      header_ = req.get_header_value("Authorization");
      res.set_content(R"({"ids":[11,12]})", "application/json");
    });
    server_.set_keep_alive_max_count(1);  // the shared client keeps its connection; do not wait on it
    // The system picks a free port here; it has to be known before the settings below can name the
    // address.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    WriteSettings("SocialSetting", {{"TwitterApiHost", "http://127.0.0.1:" + std::to_string(port_)}});
  }
  void TearDown() override {
    BridgeTest::TearDown();  // drops the client's connections first
    server_.stop();
    // listen_after_bind returns only after stop(), and destroying a thread that is still joinable
    // would end the process.
    thread_.join();
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string header_;
};

TEST_F(TwitterApiTest, FollowerIdsIsSignedForTheAddressItReaches) {
  auto& twitter = VtTwitter::Instance();
  twitter.Initialization("", "1234-abcd", "token secret", "consumer key", "consumer/secret",
                         "veridane.desktop");
  std::optional<std::pair<std::string, std::string>> answer;
  twitter.FollowerIds(
      [&](const std::string& error, const std::string& result) { answer.emplace(error, result); });
  // The answer is delivered while frames run, so the loop must keep calling Frames; the deadline
  // turns a lost answer into a failure instead of a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!answer && std::chrono::steady_clock::now() < until) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->first, "");
  EXPECT_EQ(answer->second, R"({"ids":[11,12]})");

  std::string header;
  {
    std::lock_guard lock(mutex_);
    header = header_;
  }
  std::map<std::string, std::string> fields;
  // Picks out name="value" pairs: oauth_version="1.0" becomes the entry oauth_version with the
  // value 1.0.
  const std::regex field(R"re((\w+)="([^"]*)")re");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), field); it != std::sregex_iterator();
       ++it) {
    fields[(*it)[1]] = (*it)[2];  // this server library hands header values over decoded
  }
  // The six fields read below and the signature method.
  ASSERT_EQ(fields.size(), 7U) << header;
  EXPECT_EQ(fields["oauth_consumer_key"], "consumer key");
  EXPECT_EQ(fields["oauth_token"], "1234-abcd");
  EXPECT_EQ(fields["oauth_version"], "1.0");
  // The nonce is the Base64 of a decimal tick count (100 ns since the year 1).
  std::string url_form = fields["oauth_nonce"];
  // The decoder takes the URL-safe alphabet without padding, so ab+/ becomes ab-_ and trailing =
  // signs are cut.
  for (char& c : url_form) c = c == '+' ? '-' : c == '/' ? '_' : c;
  url_form.erase(url_form.find_last_not_of('=') + 1);
  const auto ticks = engine::jwt::Base64UrlDecode(url_form);
  ASSERT_TRUE(ticks.has_value());
  // Eighteen digits starting with 6 cover roughly the years 1902 to 2218; the start of 2024 is
  // 638396640000000000.
  EXPECT_TRUE(std::regex_match(*ticks, std::regex("6[0-9]{17}"))) << *ticks;
  engine::oauth1::RequestParams request;
  // Nonce and timestamp differ per request, so they are taken from the header; with them the
  // signature can be reproduced exactly.
  request.nonce = fields["oauth_nonce"];
  request.timestamp = fields["oauth_timestamp"];
  request.version = "1.0";
  const engine::oauth1::Credentials credentials{"consumer key", "consumer/secret", "1234-abcd",
                                                "token secret"};
  EXPECT_EQ(fields["oauth_signature"],
            engine::oauth1::Sign("GET", VtTwitter::kFOLLOWERS_IDS_API, credentials, request));
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  EXPECT_NEAR(static_cast<double>(std::stoll(fields["oauth_timestamp"])), static_cast<double>(now.count()),
              5.0);
}

}  // namespace
}  // namespace Vantor::testing
