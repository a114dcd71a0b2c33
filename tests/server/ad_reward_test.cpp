// Proofs of outside services, and the rewarded video's reward that only a proof pays: a proof
// checks only for the account it was made for and with the service's key, and each is spent once.

#include <gtest/gtest.h>

#include "server/error_codes.h"
#include "server/proofs/proof.h"
#include "tests/server/proof_keys.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

// Each row differs from the good proof in one respect, so a wrong result points at the check
// concerned. Verify either returns the proof or leaves a reason in `why`.
TEST(Proof, ChecksOnlyWithTheServicesKeyAndForTheAccountItWasMadeFor) {
  const std::string good = AdProof("AD.1", "ann");
  std::string tampered = good;
  // The searched text is 11 characters long, so adding 14 lands on the fourth character of the
  // payload's value. Swapping one letter for another keeps the record well formed, which leaves
  // the signature to catch the change.
  const auto at = tampered.find("\"Payload\":\"") + 14;
  tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string text;
    const char* key;
    const char* account;
    bool checks;
  };
  // The row naming no account is checked against an empty account: a missing field must not pass
  // as equal to an empty one.
  const Case cases[] = {
      {"the service's proof", good, kServicePublic, "ann", true},
      {"made for another account", good, kServicePublic, "bob", false},
      {"signed by another key", AdProof("AD.1", "ann", kForgerPrivate), kServicePublic, "ann", false},
      {"changed after signing", tampered, kServicePublic, "ann", false},
      {"naming no id", SignedProof(Json{{"account", "ann"}}), kServicePublic, "ann", false},
      {"naming no account", SignedProof(Json{{"id", "AD.2"}}), kServicePublic, "", false},
      {"not a record", "{\"id\": \"AD.1\", \"account\": \"ann\"}", kServicePublic, "ann", false},
      {"none", "", kServicePublic, "ann", false},
      {"with no key to check it", good, "", "ann", false},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto proof = proofs::Verify(c.text, c.key, c.account, why);
    EXPECT_EQ(proof.has_value(), c.checks) << c.what;
    if (proof) {
      EXPECT_EQ(proof->id, "AD.1");
    } else {
      EXPECT_FALSE(why.empty()) << c.what;
      EXPECT_EQ(why.find("Payload"), std::string::npos) << "the proof stays out of the log";
    }
  }
}

// The key is set before ServerTest::SetUp because the service is already running when that
// returns. A test that changes config_ later has to call StartService again.
class AdRewardTest : public ServerTest {
 protected:
  void SetUp() override {
    config_.ad_public_key = kServicePublic;
    ServerTest::SetUp();
  }
  static constexpr long long kAdReward = 5;  // the demo's tables
  // Builds the update a client sends after a video. `clovers_after` is the whole new holding, not
  // the gain: from 30 clovers the packet says 35, while the log entry's VALUE says 5. An empty
  // `proof` leaves the PROOF field out altogether.
  static Json Reward(const std::string& proof, long long clovers_after) {
    Json p = Json::object();
    p["SHOW_SD_RV_DT"] = "1700000000000";
    p["ITEM"]["2000"] = clovers_after;
    p["LOG"] = {{"TAG", "SDRewardedAd"}, {"KEY", 2000}, {"VALUE", kAdReward}, {"DT", 1700000000000}};
    if (!proof.empty()) p["LOG"]["PROOF"] = proof;
    return p;
  }
  // Counts the account's log entries. The callback only reads, so it returns false, unlike one
  // that saves an account.
  std::size_t LogSize(const std::string& uid) {
    std::size_t n = 0;
    service().store().Transact([&](Transaction& t) {
      n = t.ReadLog(uid).size();
      return false;
    });
    return n;
  }
};

// One proof is paid first, then four refused requests are sent. For each, the error, the account's
// data and the log's length are checked, so a refusal that still wrote something would show.
TEST_F(AdRewardTest, AVideoIsRewardedOnceWithItsProofAndForgedOrReplayedProofsStoreNothing) {
  auto ann = SignUp();
  auto bob = SignUp();
  GetAll(ann);
  GetAll(bob);
  const std::string proof = AdProof("AD.100", ann.uid);
  // The starting grant holds 30 clovers.
  const auto paid = Update(ann, Reward(proof, 30 + kAdReward)).answer();
  ASSERT_TRUE(paid.contains("ITEM")) << paid.dump();
  ASSERT_EQ(paid["ITEM"]["2000"], 30 + kAdReward);
  const auto stored = GetAll(ann);

  struct Case {
    const char* what;
    Session* who;
    std::string proof;
    int error;
  };
  const Case cases[] = {
      {"the same proof again", &ann, proof, kErrorProofUsed},
      {"another account's proof", &bob, proof, kErrorBadProof},
      {"a proof the network never signed", &ann, AdProof("AD.101", ann.uid, kForgerPrivate), kErrorBadProof},
      {"no proof", &ann, "", kErrorBadProof},
  };
  for (const Case& c : cases) {
    const auto before = GetAll(*c.who);
    const std::size_t log_before = LogSize(c.who->uid);
    // The claimed count is the present holding plus 5, just as in a valid request, so the proof is
    // the only ground for refusing it.
    const auto answer = Update(*c.who, Reward(c.proof, before["ITEM"]["2000"].get<long long>() + kAdReward)).answer();
    EXPECT_EQ(answer.value("ERROR", 0), c.error) << c.what << ": " << answer.dump();
    auto after = GetAll(*c.who);
    auto expected = before;
    // DT is taken out of both copies, so that the comparison covers the account's other data
    // alone.
    after.erase("DT");
    expected.erase("DT");
    EXPECT_EQ(after, expected) << c.what << ": nothing stored";
    EXPECT_EQ(LogSize(c.who->uid), log_before) << c.what;
  }
  EXPECT_EQ(stored["ITEM"]["2000"], 30 + kAdReward);
  // The stored log entry keeps its usual shape, without the proof.
  service().store().Transact([&](Transaction& t) {
    // Exactly one entry: the paid video's, since the refused requests added none.
    const auto log = t.ReadLog(ann.uid);
    EXPECT_TRUE(log.size() == 1 && !log[0].contains("PROOF"));
    return false;
  });
}

TEST_F(AdRewardTest, AnAccountWithoutAdsIsRewardedWithoutAVideo) {
  // Item 3103 in the starting grant is what makes this an account without ads. The restart comes
  // before SignUp so that the new account is created with it.
  config_.new_user["ITEM"]["3103"] = 1;
  StartService();
  auto s = SignUp();
  GetAll(s);
  const auto answer = Update(s, Reward("", 30 + kAdReward)).answer();
  ASSERT_TRUE(answer.contains("ITEM")) << answer.dump();
  EXPECT_EQ(answer["ITEM"]["2000"], 30 + kAdReward);
}

TEST_F(AdRewardTest, WithoutTheNetworksKeyNoVideoIsRewarded) {
  // The proof below is correctly signed and names the right account, yet with an empty key it
  // cannot be checked and must be refused.
  config_.ad_public_key.clear();
  StartService();
  auto s = SignUp();
  GetAll(s);
  EXPECT_EQ(Update(s, Reward(AdProof("AD.5", s.uid), 30 + kAdReward)).answer().value("ERROR", 0), kErrorBadProof);
}

}  // namespace
}  // namespace backend::testing
