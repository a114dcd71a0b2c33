// Offerwall credits: the service's signed callback is kept once for its account, and the game's
// Offerwall entry claims no more than the account holds, once.

#include <gtest/gtest.h>

#include "server/error_codes.h"
#include "tests/server/proof_keys.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

class OfferwallCallbackTest : public ServerTest {
 protected:
  void SetUp() override {
    // The key has to be in config_ before the base SetUp, which builds and starts the service from
    // it.
    config_.offerwall_public_key = kServicePublic;
    ServerTest::SetUp();
  }
  // A credit as the service signs it; `key` another private half for a forgery.
  static std::string Credit(const std::string& id, const std::string& account, int amount,
                            const char* key = kServicePrivate) {
    return SignedProof(Json{{"id", id}, {"account", account}, {"network", "tapjoy"}, {"amount", amount}}, key);
  }
  int Deliver(const std::string& record) {
    const auto res = http().Post("/offerwall/credit", record, "application/json");
    // 0 stands for no answer at all, so a lost connection fails the comparison with the expected
    // status instead of dereferencing an empty result.
    return res ? res->status : 0;
  }
  // The count after the claim and the claim, from the new account's 30 clovers.
  static Json Claim(long long clovers, long long qty) {
    // ITEM carries the resulting count, LOG the amount claimed. Claim(15, 10) writes 45 clovers
    // with an entry of 10, which fits an account that already claimed 5.
    return Json{{"ITEM", {{"2000", 30 + clovers}}}, {"LOG", {{"TAG", "Offerwall"}, {"KEY", 2000}, {"VALUE", qty}}}};
  }
  static long long Clovers(const CallReply& r) { return r.answer()["ITEM"]["2000"].get<long long>() - 30; }
};

TEST_F(OfferwallCallbackTest, ACreditIsKeptOnceAndClaimedOnce) {
  Session s = SignUp();
  GetAll(s);  // the account exists from its first get-all
  const std::string credit = Credit("c1", s.uid, 5);
  EXPECT_EQ(Deliver(credit), 200);
  // The very same signed record is sent, so the id c1 repeats. If it counted twice, the third
  // claim below would find 5 clovers more.
  EXPECT_EQ(Deliver(credit), 200) << "a repeated delivery is answered, not kept again";
  EXPECT_EQ(Deliver(Credit("c2", s.uid, 10)), 200);

  const auto first = Update(s, Claim(5, 5));
  ASSERT_FALSE(first.answer().contains("ERROR")) << first.body.dump();
  EXPECT_EQ(Clovers(first), 5);
  const auto second = Update(s, Claim(15, 10));
  ASSERT_FALSE(second.answer().contains("ERROR")) << second.body.dump();
  // The credits held are 5 + 10 = 15 and the two claims before took 5 and 10, so this one finds
  // nothing left. The stored count therefore stays at 30 + 15 = 45.
  const auto again = Update(s, Claim(25, 10));
  EXPECT_EQ(again.answer().value("ERROR", 0), kErrorOfferwallUnheld) << "the credits are spent";
  EXPECT_EQ(GetAll(s)["ITEM"]["2000"], 45);
}

TEST_F(OfferwallCallbackTest, ClaimsBeyondWhatTheCreditsHoldAreRefused) {
  Session s = SignUp();
  GetAll(s);
  ASSERT_EQ(Deliver(Credit("c1", s.uid, 5)), 200);
  const struct {
    const char* name;
    Json packet;
  } kCases[] = {
      {"more than held", Claim(1'000'000, 1'000'000)},
      {"a claim of nothing", Claim(0, 0)},
      {"keys instead of clovers",
       Json{{"ITEM", {{"1000", 10}}}, {"LOG", {{"TAG", "Offerwall"}, {"KEY", 1000}, {"VALUE", 5}}}}},
  };
  // Each case runs on the same account with its credit of 5 unspent. The clover case with
  // 1'000'000 is consistent in itself, count and entry agreeing, so only the held amount speaks
  // against it.
  for (const auto& c : kCases) {
    const auto r = Update(s, c.packet);
    EXPECT_NE(r.answer().value("ERROR", 0), 0) << c.name;
  }
  const Json records = GetAll(s);
  EXPECT_EQ(records["ITEM"]["1000"], 5) << records.dump();
  EXPECT_EQ(records["ITEM"]["2000"], 30) << records.dump();
  const auto ok = Update(s, Claim(5, 5));
  EXPECT_FALSE(ok.answer().contains("ERROR")) << "the refusals spent nothing";
}

TEST_F(OfferwallCallbackTest, CreditsThatDoNotCheckAreRefused) {
  Session s = SignUp();
  GetAll(s);
  EXPECT_EQ(Deliver(Credit("c1", s.uid, 5, kForgerPrivate)), 400) << "another key";
  // This record is signed with the right key, so the 404 is about the account alone.
  EXPECT_EQ(Deliver(Credit("c2", "nobody", 5)), 404);
  EXPECT_EQ(Deliver(Credit("c3", s.uid, 0)), 400);
  EXPECT_EQ(Deliver(Credit("c4", s.uid, -5)), 400);
  EXPECT_EQ(Deliver("{\"Payload\": \"e30\"}"), 400);
  // A claim of 5 is what c1 would have covered had it been stored despite its 400.
  EXPECT_EQ(Update(s, Claim(5, 5)).answer().value("ERROR", 0), kErrorOfferwallUnheld) << "nothing was kept";
}

}  // namespace
}  // namespace backend::testing
