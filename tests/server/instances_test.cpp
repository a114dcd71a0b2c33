// Several veridane-server instances on one PostgreSQL database answer the same accounts.

#include <httplib.h>
#include <libpq-fe.h>

#include <set>
#include <thread>

#include "server/postgres/open_store.h"
#include "server/service.h"
#include "tests/server/store_kinds.h"

namespace backend::testing {
namespace {

// Runs two services in this process that share nothing but their database, so whatever one learns
// from the other must have passed through PostgreSQL. Requests name the instance they go to by its
// index, 0 or 1.
class InstancesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string skip;
    auto* cluster = SharedPostgres(skip);
    // Without a cluster the tests are skipped with the reason given, not failed. GTEST_SKIP in
    // SetUp also keeps the test body from running.
    if (cluster == nullptr) GTEST_SKIP() << skip;
    // Each test gets a new database, so accounts and keys from one cannot reach another.
    const auto url = cluster->NewDatabase();
    for (int i = 0; i < 2; ++i) {
      ServerConfig config;
      config.db = url;
      config.access_log = false;
      // The concurrent test sends 160 updates for one account in a burst, and none may be turned
      // away for its rate.
      config.calls_per_second = 0;
      config.signups_per_minute = 0;
      instances_.push_back(std::make_unique<Service>(config, SystemNowMs, OpenStore(config)));
      ASSERT_TRUE(instances_.back()->Start());
    }
  }

  // Returns the reply's body with the HTTP status added as a status member, so a test can check
  // both from one value. It returns null if there was no response at all.
  nlohmann::json Post(int instance, const std::string& path, const nlohmann::json& body,
                      const std::string& token = {}) {
    httplib::Client c("127.0.0.1", instances_[static_cast<std::size_t>(instance)]->port());
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto res = c.Post(path, headers, body.dump(), "application/json");
    if (!res) return nullptr;
    auto j = nlohmann::json::parse(res->body, nullptr, false);
    j["status"] = res->status;
    return j;
  }
  std::string Function(const std::string& name) { return "/veridane-local/us-central1/" + name; }
  // The answer of a function call, parsed.
  static nlohmann::json AnswerOf(const nlohmann::json& reply) {
    // The result member is itself JSON held in a string, so it needs a second parse. An error
    // reply has no result and gives null.
    if (!reply.is_object() || !reply.contains("result")) return nullptr;
    return nlohmann::json::parse(reply["result"].get<std::string>(), nullptr, false);
  }
  // Opens a new session and returns its stamp, which makes earlier stamps of the account stale on
  // both instances. The call must succeed, because a null answer cannot be converted to a number.
  long long GetAll(int instance, const std::string& uid, const std::string& token) {
    return AnswerOf(Post(instance, Function("onGetAllV2"), {{"data", {{"UUID", uid}}}}, token))["DT"];
  }
  nlohmann::json Update(int instance, const std::string& uid, const std::string& token, long long dt, int i) {
    // A member of its own in a set, so each update that landed can be found again.
    const nlohmann::json packet = {{"COMPLETE_TUTORIAL", {{std::to_string(i + 1), i}}}};
    return AnswerOf(Post(instance, Function("onUpdateUserData"),
                         {{"data", {{"UUID", uid}, {"DT", std::to_string(dt)}, {"PACKET", packet.dump()}}}},
                         token));
  }

  std::vector<std::unique_ptr<Service>> instances_;
};

TEST_F(InstancesTest, KeysAreSharedSoATokenFromOneIsValidOnTheOther) {
  // Both started on the same empty database, yet they must agree on one key. The sign-up below
  // uses the second's key at the first to prove it.
  EXPECT_EQ(instances_[0]->apiKey(), instances_[1]->apiKey());
  const auto signup =
      Post(0, "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + instances_[1]->apiKey(),
           nlohmann::json::object());
  ASSERT_EQ(signup["status"], 200);
  const std::string uid = signup["localId"], token = signup["idToken"];
  // Signed in on the first, served by the second, and its refresh token works there too.
  EXPECT_GT(GetAll(1, uid, token), 0);
  const auto lookup =
      Post(1, "/identitytoolkit.googleapis.com/v1/accounts:lookup?key=" + instances_[1]->apiKey(),
           {{"idToken", token}});
  EXPECT_EQ(lookup["status"], 200);
  EXPECT_EQ(lookup["users"][0]["localId"], uid);
  httplib::Client c("127.0.0.1", instances_[1]->port());
  const auto refreshed =
      c.Post("/securetoken.googleapis.com/v1/token?key=" + instances_[1]->apiKey(),
             "grant_type=refresh_token&refresh_token=" + signup["refreshToken"].get<std::string>(),
             "application/x-www-form-urlencoded");
  ASSERT_TRUE(refreshed);
  EXPECT_EQ(refreshed->status, 200);
}

TEST_F(InstancesTest, TheOlderDeviceIsRefusedWhicheverInstanceItReaches) {
  const auto signup =
      Post(0, "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + instances_[0]->apiKey(),
           nlohmann::json::object());
  const std::string uid = signup["localId"], token = signup["idToken"];
  const auto first_device = GetAll(0, uid, token);
  // The session was opened at instance 0 and is accepted at instance 1, so the current stamp is
  // read from the database and not from memory.
  EXPECT_FALSE(Update(1, uid, token, first_device, 1).contains("ERROR"));
  // A second device opens a session through the other instance.
  const auto second_device = GetAll(1, uid, token);
  EXPECT_NE(second_device, first_device);
  // Both are asked: instance 0 opened the old session and did not see the new one, so a cached
  // stamp there would wrongly let this through.
  EXPECT_EQ(Update(0, uid, token, first_device, 2)["ERROR"], 1000);
  EXPECT_EQ(Update(1, uid, token, first_device, 3)["ERROR"], 1000);
  EXPECT_FALSE(Update(0, uid, token, second_device, 4).contains("ERROR"));
}

TEST_F(InstancesTest, ConcurrentUpdatesOfOneAccountThroughBothLoseNone) {
  const auto signup =
      Post(0, "/identitytoolkit.googleapis.com/v1/accounts:signUp?key=" + instances_[0]->apiKey(),
           nlohmann::json::object());
  const std::string uid = signup["localId"], token = signup["idToken"];
  const auto dt = GetAll(0, uid, token);
  constexpr int kEach = 40;
  std::vector<std::thread> threads;
  // One slot for each thread, so the counts need no lock.
  std::vector<int> failed(4, 0);
  for (int k = 0; k < 4; ++k) {
    threads.emplace_back([&, k] {
      for (int i = 0; i < kEach; ++i) {
        // Threads 0 and 2 use instance 0, threads 1 and 3 use instance 1. Keys start at k * 1000 +
        // 1, so thread 2 writes 2001 to 2040 and no two updates share a key.
        const auto answer = Update(k % 2, uid, token, dt, k * 1000 + i);
        if (!answer.is_object() || answer.contains("ERROR")) ++failed[static_cast<std::size_t>(k)];
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed, std::vector<int>(4, 0));
  // Counts what is stored as well, because an update overwritten by a concurrent one would still
  // have been answered as a success.
  std::size_t landed = 0;
  instances_[1]->store().Transact([&](Transaction& t) {
    landed = t.LoadAccount(uid)->data["COMPLETE_TUTORIAL"].size();
    return false;
  });
  EXPECT_EQ(landed, static_cast<std::size_t>(4 * kEach));
}

TEST(PostgresStoreTest, SchemaIsCreatedOnceWithItsVersionAndANewerOneIsRefused) {
  std::string skip;
  auto* cluster = SharedPostgres(skip);
  if (cluster == nullptr) GTEST_SKIP() << skip;
  const auto url = cluster->NewDatabase();
  {
    // Instances starting at once migrate one after another.
    std::vector<std::thread> starting;
    // Opening a store brings the schema up to date. An exception leaving one of these threads
    // would end the whole test program, so a clash between migrations cannot go unnoticed.
    for (int i = 0; i < 4; ++i) starting.emplace_back([&] { PostgresStore store(url); });
    for (auto& t : starting) t.join();
  }
  EXPECT_EQ(PostgresStore(url).schemaVersion(), PostgresStore::LatestSchemaVersion());
  PGconn* c = PQconnectdb(url.c_str());
  ASSERT_EQ(PQstatus(c), CONNECTION_OK);
  // Pretends that a later server has already migrated this database. The store must then refuse to
  // open it rather than work on tables it does not know.
  PQclear(PQexec(c, "UPDATE schema_version SET version = 99"));
  PQfinish(c);
  EXPECT_THROW(PostgresStore{url}, std::runtime_error);
  EXPECT_THROW(PostgresStore{cluster->Url("no_such_database")}, std::runtime_error);
}

}  // namespace
}  // namespace backend::testing
