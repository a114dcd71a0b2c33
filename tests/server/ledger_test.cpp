// The ledger: every accepted change of a count is one row written with the update, the counts
// always equal the starting grant plus the rows, and the operator's commands print and check it.

#include <cstdio>
#include <fstream>

#include "server/economy/ledger_check.h"
#include "server/error_codes.h"
#include "server/sqlite_store.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

class LedgerTest : public ServerTest {
 protected:
  // A heart bought for ten clovers, the n-th time, with a request id.
  CallReply BuyHeart(const Session& s, const Json& start, int n, const std::string& id) {
    Json p = Json::object();
    p["ITEM"] = {{"2000", start["2000"].get<int>() - 10 * n}, {"1001", start["1001"].get<int>() + n}};
    p["CONSUME_ITEM"] = {{"2000", 10 * n}};
    p["LOG"] = {{"TAG", "ExchangeItem"},
                {"REWARD", {{{"INDEX", 2000}, {"QTY", -10}}, {{"INDEX", 1001}, {"QTY", 1}}}}};
    return Call("onUpdateUserData",
                {{"UUID", s.uid}, {"DT", std::to_string(s.dt)}, {"PACKET", p.dump()}, {"REQUEST_ID", id}},
                s.id_token);
  }
};

std::string RunProgram(const std::string& command, int& status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
  status = pclose(p);
  return out;
}

TEST_F(LedgerTest, EveryAcceptedChangeIsARowAndARepeatAddsNone) {
  auto s = SignUp();
  const Json start = GetAll(s)["ITEM"];
  ASSERT_FALSE(BuyHeart(s, start, 1, "q1").answer().contains("ERROR"));
  ASSERT_FALSE(BuyHeart(s, start, 1, "q1").answer().contains("ERROR"));           // the same request again
  ASSERT_EQ(BuyHeart(s, start, 1, "q2").answer()["ERROR"], kErrorPriceMismatch);  // stale counts
  std::vector<LedgerRow> rows;
  service().store().Transact([&](Transaction& t) {
    rows = t.ReadLedger(s.uid);
    return false;
  });
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& r : rows) {
    EXPECT_EQ(r.request_id, "q1");
    EXPECT_EQ(r.tag, "ExchangeItem");
    EXPECT_EQ(r.server_ms, now());
  }
  EXPECT_EQ(rows[0].key + "." + std::to_string(rows[0].item), "ITEM.1001");
  EXPECT_EQ(rows[0].change, 1);
  EXPECT_EQ(rows[0].balance, start["1001"].get<int>() + 1);
  EXPECT_EQ(rows[1].key + "." + std::to_string(rows[1].item), "ITEM.2000");
  EXPECT_EQ(rows[1].change, -10);
  EXPECT_EQ(rows[2].key + "." + std::to_string(rows[2].item), "CONSUME_ITEM.2000");
}

TEST_F(LedgerTest, TheCheckNamesTheFirstAccountWhoseCountsTheLedgerDoesNotExplain) {
  auto a = SignUp();
  auto b = SignUp();
  const Json start = GetAll(a)["ITEM"];
  GetAll(b);
  ASSERT_FALSE(BuyHeart(a, start, 1, "a1").answer().contains("ERROR"));
  std::optional<economy::LedgerMismatch> bad;
  service().store().Transact([&](Transaction& t) {
    bad = economy::CheckAllLedgers(t, config_.new_user);
    return false;
  });
  EXPECT_FALSE(bad) << bad->why;

  // Keys written past the rules, straight into the store.
  service().store().Transact([&](Transaction& t) {
    auto account = *t.LoadAccount(b.uid);
    account.data["ITEM"]["1000"] = 99;
    t.SaveAccount(account);
    return true;
  });
  service().store().Transact([&](Transaction& t) {
    bad = economy::CheckAllLedgers(t, config_.new_user);
    return false;
  });
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->uid, b.uid);
  EXPECT_EQ(bad->key, "ITEM");
  EXPECT_EQ(bad->item, 1000);
  EXPECT_EQ(bad->stored, 99);

  // The same from the program, over the same file, with the same starting grant.
  StopService();
  const auto settings = dir() / "settings.json";
  std::ofstream(settings) << nlohmann::json{{"new_user", config_.new_user}}.dump();
  const std::string base = std::string(VT_SERVER_PROGRAM) + " --db " + (dir() / "data.db").string() +
                           " --config " + settings.string();
  int status = 0;
  const auto printed = RunProgram(base + " ledger " + a.uid, status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(printed.find("\ta1\tExchangeItem\tITEM\t2000\t-10\t"), std::string::npos) << printed;
  const auto checked = RunProgram(base + " check", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(checked.find("account " + b.uid), std::string::npos) << checked;
}

TEST_F(LedgerTest, AnAccountWithoutChangesMatchesItsStartingGrant) {
  const Json starting = Json::parse(R"({"ITEM": {"1000": 5, "2000": 30}})");
  EXPECT_FALSE(economy::CheckAccountLedger("u", starting, starting, {}));
  // A row whose balance does not follow from the rows before it is named too.
  const std::vector<LedgerRow> rows = {{"u", "r", "BuySelect", "ITEM", 2000, -10, 25, 1}};
  const auto bad =
      economy::CheckAccountLedger("u", Json::parse(R"({"ITEM": {"1000": 5, "2000": 25}})"), starting, rows);
  ASSERT_TRUE(bad);
  EXPECT_NE(bad->why.find("request r"), std::string::npos) << bad->why;
}

}  // namespace
}  // namespace backend::testing
