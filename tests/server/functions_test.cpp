/*
 * Drives the callable functions over HTTP against a running service and checks both the replies
 * and what the store holds afterwards. Protocol failures show as HTTP status codes, while a stale
 * session, a flagged account, a malformed packet or a negative count comes back as an ERROR member
 * of the answer. Updates are stamped with the DT of the current session, so a test signs up and
 * calls GetAll before it sends them. Where a reply cannot prove what was stored, the test looks
 * into the store through Transact. Tests that change config_ call StartService before their first
 * request.
 */
#include <thread>

#include "server/error_codes.h"
#include "server/faults.h"
#include "server/functions.h"
#include "server/store.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

using FunctionsTest = ServerTest;

Json Packet(const char* text) { return Json::parse(text); }

TEST_F(FunctionsTest, CallableProtocolErrors) {
  const auto s = SignUp();
  const nlohmann::json envelope = {{"UUID", s.uid}, {"COUNTRY", "English"}, {"LOCAL_DT", "0"}};

  const httplib::Headers signed_in = {{"Authorization", "Bearer " + s.id_token}};
  // The caller is properly signed in, so the 400 can only come from the body, which has no data
  // member.
  auto res =
      http().Post("/veridane-local/us-central1/onGetAllV2", signed_in, "{\"nodata\":1}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(nlohmann::json::parse(res->body)["error"]["status"], "INVALID_ARGUMENT");

  struct Case {
    const char* what;
    std::string function;
    std::string token;
    int status;
    const char* code;
  };
  // One letter added to a real token is enough to spoil its signature, and that counts as not
  // signed in (401) rather than as lacking permission (403).
  const Case cases[] = {
      {"no token", "onGetAllV2", "", 401, "UNAUTHENTICATED"},
      {"a bad token", "onGetAllV2", s.id_token + "x", 401, "UNAUTHENTICATED"},
      {"an unknown function", "onNothing", s.id_token, 404, "NOT_FOUND"},
  };
  for (const auto& c : cases) {
    const auto reply = Call(c.function, envelope, c.token);
    EXPECT_EQ(reply.status, c.status) << c.what;
    EXPECT_EQ(reply.body["error"]["status"], c.code) << c.what;
  }

  // Another user's token never reaches this account.
  const auto other = SignUp();
  // The token is valid but belongs to the second user, while the envelope still names the first
  // user's UUID. That mismatch gives 403, not 401.
  const auto reply = Call("onGetAllV2", envelope, other.id_token);
  EXPECT_EQ(reply.status, 403);
  EXPECT_EQ(reply.body["error"]["status"], "PERMISSION_DENIED");

  // An hour later the token has expired.
  AdvanceClock(3600'000);
  // The test clock counts milliseconds, so 3600'000 is exactly the 3600 seconds of a token's life.
  // The token is refused at the moment it expires, not only after it.
  EXPECT_EQ(Call("onGetAllV2", envelope, s.id_token).status, 401);
}

TEST_F(FunctionsTest, ServerDataNamesTheNewestContentVersionAndTheServerTime) {
  // The extra braces make the value of English an array holding one object, which is why it is
  // read back below with index 0.
  config_.server_data["NOTICE"] = {{"English", {{{"IMAGE_PATH", "n1.png"}}}}};
  StartService();
  // Neither a payload nor a token is sent: this call has to work before the player has signed in.
  const auto reply = Call("onGetServerDataV2", nullptr, "");
  ASSERT_EQ(reply.status, 200) << reply.body.dump();
  const auto answer = reply.answer();
  EXPECT_EQ(answer["PLATFORM"]["AOS"]["BUNDLE_VERSION"], 3);
  EXPECT_EQ(answer["DT"], now());
  EXPECT_EQ(answer["NOTICE"]["English"][0]["IMAGE_PATH"], "n1.png");
  EXPECT_TRUE(answer["ACTIVE_USER_TACKING"].get<bool>());
}

TEST_F(FunctionsTest, EachGetAllOpensASessionAndOlderStampsAreTurnedAway) {
  auto s = SignUp();
  const auto first = GetAll(s);
  EXPECT_EQ(first["ROUND"]["MAIN_INDEX"], 0);  // a new player starts with the prologue
  EXPECT_EQ(first["RENEWAL"], 1);
  EXPECT_EQ(first["DT"], now());
  auto old_device = s;

  // GetAll stores the new session's stamp in s, so old_device has to be copied before this call to
  // keep the earlier one.
  GetAll(s);  // another device signs in, even within the same millisecond
  // The test clock has not moved between the two calls, so the stamp cannot be the bare time: it
  // must grow even then, or both devices would hold the same session.
  EXPECT_GT(s.dt, old_device.dt);
  EXPECT_EQ(Update(old_device, Packet(R"({"NICK":"Old"})")).answer()["ERROR"], kErrorDuplicateAccess);
  EXPECT_EQ(Update(s, Packet(R"({"NICK":"New"})")).answer()["NICK"], "New");
  EXPECT_EQ(GetAll(s)["NICK"], "New");
}

TEST_F(FunctionsTest, AFlaggedAccountGetsTheAbuseCode) {
  auto s = SignUp();
  GetAll(s);
  // The callback returns true because it writes; the callbacks in these tests that only read
  // return false.
  service().store().Transact([&](Transaction& t) {
    t.SetFlagged(s.uid, true);
    return true;
  });
  // The session stamp is still the current one, so the flag alone causes the refusal. It has to
  // hold for updates, get-all and active time alike.
  EXPECT_EQ(Update(s, Packet(R"({"NICK":"x"})")).answer()["ERROR"], kErrorAbuse);
  EXPECT_EQ(GetAll(s)["ERROR"], kErrorAbuse);
  const auto active =
      Call("onUpdateActiveDT", {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", "5"}}, s.id_token);
  EXPECT_EQ(active.answer()["ERROR"], kErrorAbuse);
}

TEST_F(FunctionsTest, PacketRoundTripThroughTheStoredUserData) {
  // Two mails, so that deleting one shows whether its neighbour stays.
  config_.new_user["MAIL"] = Json::parse(R"({"11": {"MAIL_ID": 11, "TITLE": "a"}, "12": {"MAIL_ID": 12, "TITLE": "b"}})");
  config_.new_user["NICK"] = "Ann";
  StartService();
  auto s = SignUp();
  GetAll(s);
  // Puts INDEX and choice 102 in place first, so the next update shows whether nested objects are
  // merged or replaced.
  ASSERT_EQ(Update(s, Packet(R"({"FOLLOWING":{"INDEX":1001,"SELECT":{"102":1}}})")).status, 200);
  // Each member tests one rule: FOLLOWING merges at both levels, a null removes mail 11, ROUND
  // gains a member beside its MAIN_INDEX, and a count of 0 is stored as 0 instead of removing the
  // item.
  const auto reply = Update(s, Packet(R"({
    "FOLLOWING": {"SCRIPT_INDEX": 4, "SELECT": {"103": 2}},
    "MAIL": {"11": null},
    "ROUND": {"COMPLETE_STORY": {"1001": 5}},
    "NICK": "Bo",
    "ITEM": {"1000": 0},
    "CONSUME_ITEM": {"1000": 5},
    "LOG": {"TAG": "ChangeNick", "KEY": 1000, "VALUE": -5, "DT": 9, "REWARD": null}
  })"));
  ASSERT_EQ(reply.status, 200);
  // Every touched key with its stored value; a deleted one as null; the log is not user data.
  EXPECT_EQ(reply.answer(), Json::parse(R"({
    "FOLLOWING": {"INDEX": 1001, "SELECT": {"102": 1, "103": 2}, "SCRIPT_INDEX": 4},
    "MAIL": {"12": {"MAIL_ID": 12, "TITLE": "b"}},
    "ROUND": {"MAIN_INDEX": 0, "COMPLETE_STORY": {"1001": 5}},
    "NICK": "Bo",
    "ITEM": {"1000": 0, "1001": 3, "2000": 30},
    "CONSUME_ITEM": {"1000": 5}
  })"));
  // Read again through a new session, to show that the reply matched what was stored and was not
  // just the request merged in passing.
  const auto all = GetAll(s);
  EXPECT_EQ(all["FOLLOWING"], reply.answer()["FOLLOWING"]);
  EXPECT_EQ(all["ITEM"]["1000"], 0);
  EXPECT_FALSE(all.contains("LOG"));
  std::vector<Json> log;
  service().store().Transact([&](Transaction& t) {
    log = t.ReadLog(s.uid);
    return false;
  });
  ASSERT_EQ(log.size(), 1U);
  EXPECT_EQ(log[0]["TAG"], "ChangeNick");
}

TEST_F(FunctionsTest, ARefusedUpdateStoresNothingOfTheRequest) {
  auto s = SignUp();
  const auto before = GetAll(s);
  // The account starts with 30 of item 2000, so spending 40 leaves -10. NICK and EPISODE would be
  // acceptable by themselves, and must still be dropped along with the bad count.
  const auto reply = Update(s, Packet(R"({
    "NICK": "Spent", "EPISODE": {"5": 1},
    "ITEM": {"2000": -10},
    "LOG": {"TAG": "BuyEpisode", "KEY": 2000, "VALUE": -40, "DT": 1, "REWARD": null}
  })"));
  EXPECT_EQ(reply.answer()["ERROR"], kErrorNegativeCount);
  // Each GetAll opens a session with its own DT, so that member differs by design and is left out
  // of the comparison.
  auto after = GetAll(s);
  after.erase("DT");
  auto expected = before;
  expected.erase("DT");
  EXPECT_EQ(after, expected);
  // Starts at 1 so that the check below fails if the callback does not run.
  std::size_t log_size = 1;
  service().store().Transact([&](Transaction& t) {
    log_size = t.ReadLog(s.uid).size();
    return false;
  });
  EXPECT_EQ(log_size, 0U);
}

TEST_F(FunctionsTest, ConcurrentUpdatesOfOneAccountAllLand) {
  auto s = SignUp();
  GetAll(s);
  constexpr int kThreads = 8;
  constexpr int kEach = 10;
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", service().port());
      for (int i = 0; i < kEach; ++i) {
        Json packet = Json::object();
        // Keys differ across threads: thread 0 writes 1 to 10 and thread 7 writes 701 to 710, 80
        // in all. An update lost to another one therefore shows as a missing key.
        packet["COMPLETE_TUTORIAL"][std::to_string(t * 100 + i + 1)] = i;
        const nlohmann::json data = {
            {"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", packet.dump()}};
        auto res = c.Post("/veridane-local/us-central1/onUpdateUserData",
                          {{"Authorization", "Bearer " + s.id_token}}, nlohmann::json{{"data", data}}.dump(),
                          "application/json");
        if (res && res->status == 200) ++ok;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(ok.load(), kThreads * kEach);
  // GetAll would open a new session and make the stamp in s stale, so it runs only after the
  // threads have joined.
  EXPECT_EQ(GetAll(s)["COMPLETE_TUTORIAL"].size(), static_cast<std::size_t>(kThreads * kEach));
}

TEST_F(FunctionsTest, ActiveTimeIsRecorded) {
  auto s = SignUp();
  GetAll(s);
  // PACKET is a plain number in text here, not a JSON object as in onUpdateUserData.
  const auto reply = Call("onUpdateActiveDT",
                          {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", "123456"}}, s.id_token);
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(GetAll(s)["ACTIVE_DT"], 123456);
}

TEST_F(FunctionsTest, DeeplyNestedInputIsRefusedNotRecursedInto) {
  auto s = SignUp();
  GetAll(s);
  // Builds 20000 nested objects, deep enough that a parser calling itself for each level could
  // exhaust the stack.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += R"({"a":)";
  deep += "1";
  for (int i = 0; i < 20000; ++i) deep += "}";
  // The nesting sits inside the PACKET string, so the envelope itself parses and the refusal comes
  // as an ERROR in the answer. The next request nests the body itself and gets a plain 400.
  EXPECT_EQ(
      Call("onUpdateUserData",
           {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", "{\"NICK\":" + deep + "}"}}, s.id_token)
          .answer()["ERROR"],
      kErrorMalformedPacket);
  auto res =
      http().Post("/veridane-local/us-central1/onGetAllV2", {{"Authorization", "Bearer " + s.id_token}},
                  R"({"data":)" + deep + "}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
  // Strings may hold brackets freely.
  EXPECT_EQ(Update(s, Json{{"NICK", std::string(100, '[')}}).answer()["NICK"], std::string(100, '['));
}

TEST_F(FunctionsTest, OversizedBodiesAreRefused) {
  const auto s = SignUp();
  // One byte over the limit. The content is not JSON either, so 413 rather than 400 shows that
  // size is judged first.
  const std::string big(config_.max_body_bytes + 1, 'x');
  auto res = http().Post("/veridane-local/us-central1/onUpdateUserData",
                         {{"Authorization", "Bearer " + s.id_token}}, big, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 413);
}

TEST_F(FunctionsTest, ARepeatedRequestIdChangesTheAccountOnceAndAnswersTheSame) {
  auto s = SignUp();
  const auto start = GetAll(s)["ITEM"];
  const int clovers = start["2000"].get<int>(), hearts = start["1001"].get<int>();
  // A heart bought for 10 clovers, the n-th time.
  const auto exchange = [&](int n, const char* id) {
    Json p = Json::object();
    p["ITEM"] = {{"2000", clovers - 10 * n}, {"1001", hearts + n}};
    p["CONSUME_ITEM"] = {{"2000", 10 * n}};
    p["LOG"] = {{"TAG", "ExchangeItem"},
                {"KEY", nullptr},
                {"VALUE", nullptr},
                {"DT", 9},
                {"REWARD", {{{"INDEX", 2000}, {"QTY", -10}}, {{"INDEX", 1001}, {"QTY", 1}}}}};
    return Call("onUpdateUserData",
                {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", p.dump()}, {"REQUEST_ID", id}},
                s.id_token);
  };
  const auto first = exchange(1, "r1");
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.answer()["ITEM"]["1001"], hearts + 1);
  for (int i = 0; i < 2; ++i) {
    const auto again = exchange(1, "r1");
    EXPECT_EQ(again.body, first.body) << "answered from the record";
  }
  // The counts alone would not reveal a repeat applied twice, since the same totals would be
  // written again. A second log entry would.
  const auto log_size = [&] {
    std::size_t n = 0;
    service().store().Transact([&](Transaction& t) {
      n = t.ReadLog(s.uid).size();
      return false;
    });
    return n;
  };
  EXPECT_EQ(log_size(), 1U);
  EXPECT_EQ(GetAll(s)["ITEM"]["2000"], clovers - 10);

  // Another id is another request, applied again.
  const auto second = exchange(2, "r2");
  EXPECT_EQ(second.answer()["ITEM"]["1001"], hearts + 2);
  EXPECT_EQ(log_size(), 2U);
  EXPECT_EQ(GetAll(s)["ITEM"]["2000"], clovers - 20);

  // An id that is no id is refused before anything is read.
  EXPECT_EQ(exchange(3, "not an id!").status, 400);
}

TEST_F(FunctionsTest, OnlyTheLatestAnswersAreKept) {
  auto s = SignUp();
  GetAll(s);
  const auto nick = [&](int name, const std::string& id) {
    return Call("onUpdateUserData",
                {{"UUID", s.uid},
                 {"DT", std::to_string(s.dt)},
                 {"PACKET", Json{{"FOLLOWING", {{"SCRIPT_INDEX", name}}}}.dump()},
                 {"REQUEST_ID", id}},
                s.id_token);
  };
  const int window = Functions::kAnswerWindow;
  // Enough requests to push the first ones out. With a window of 10, 28 are sent: ids 18 to 27
  // must all be found, and fewer than 23 in total.
  const int sent = 2 * window + 8;
  for (int i = 0; i < sent; ++i) nick(i, "id" + std::to_string(i));
  int kept = 0, newest = 0;
  service().store().Transact([&](Transaction& t) {
    for (int i = 0; i < sent; ++i) {
      const bool found = t.FindAnswer(s.uid, "id" + std::to_string(i)).has_value();
      kept += found ? 1 : 0;
      newest += found && i >= sent - window ? 1 : 0;
    }
    EXPECT_FALSE(t.FindAnswer(s.uid, "id0")) << "the oldest answer is dropped";
    return false;
  });
  EXPECT_EQ(newest, window) << "every answer of the window is kept";
  // Older ones are dropped in batches, so a few more may stay for a while, never many.
  EXPECT_LT(kept, sent - window / 2);
}

TEST_F(FunctionsTest, ALostAnswerWasStoredAndItsRepeatIsAnsweredFromTheRecord) {
  std::string error;
  // With lose=1 every function answer is replaced by a 503, yet the request itself is still
  // carried out.
  config_.faults = *FaultSettings::Parse("lose=1,seed=3", error);
  StartService();
  auto s = SignUp();
  // Every answer is lost, get-all's too; the session it opened is stored all the same.
  auto all = Call("onGetAllV2", {{"UUID", s.uid}}, s.id_token);
  EXPECT_EQ(all.status, 503);
  // The lost answer would have carried the session stamp, so it is taken from the stored account
  // instead. Without it the update would be refused as stale.
  service().store().Transact([&](Transaction& t) {
    s.dt = t.LoadAccount(s.uid)->session_dt;
    return false;
  });
  const Json envelope = {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", Json{{"NICK", "Ann"}}.dump()},
                         {"REQUEST_ID", "lost1"}};
  EXPECT_EQ(Call("onUpdateUserData", envelope, s.id_token).status, 503);
  // The change and its answer must both be stored, since the client cannot tell from a 503 whether
  // its update landed and will repeat it with the same id.
  std::optional<std::string> kept;
  service().store().Transact([&](Transaction& t) {
    kept = t.FindAnswer(s.uid, "lost1");
    EXPECT_EQ(t.LoadAccount(s.uid)->data["NICK"], "Ann");
    return false;
  });
  ASSERT_TRUE(kept);
  EXPECT_EQ(Json::parse(*kept)["NICK"], "Ann");
}

}  // namespace
}  // namespace backend::testing
