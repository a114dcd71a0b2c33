// Every request through the real backend: its answer, merged, leaves the client's records equal
// to what a fresh get-all gives.

#include "client/data/constants.h"
#include "tests/client/net/net_fixture.h"
#include "tests/server/proof_keys.h"

namespace Vantor {
namespace {

using Json = NetworkManager::Json;
using Done = std::function<void()>;

// An account with something in every record the requests touch, over the demo's tables: in
// scene 3 of the main story, with two hearts, a gift mail and an expired one.
constexpr const char* kRichUser = R"({
  "LOBBY_CHAR_INDEX": 1, "LOBBY_CHAR_CLOTH_INDEX": 0, "NICK": "",
  "ITEM": {"1000": 20, "1001": 2, "2000": 500},
  "CONSUME_ITEM": {"1000": 4, "2000": 10},
  "ROUND": {"MAIN_INDEX": 3, "SELECT": {"102": 1}, "COMPLETE_STORY": {"1001": 1, "1002": 1, "1015": 1},
            "CUT_SCENE": {"21": 1}, "CONSUME_KEY": 1, "CONSUME_CLOVER": 2},
  "FOLLOWING": {"INDEX": 1003, "TYPE": 2, "SCRIPT_INDEX": 5, "SELECT": {"104": 1}, "COMPLETE_STORY": {"1003": 1},
                "CUT_SCENE": {"22": 1}, "INTIMACY": {"3": 5}},
  "SIDE_FOLLOWING": {"INDEX": 1041, "TYPE": 5, "SCRIPT_INDEX": 2, "CUT_SCENE": {"23": 1}},
  "SYNTHESIS": {"COMPLETE_COUNT": 1, "COMPLETE_STORY": {"1000": 1}},
  "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0},
  "INTIMACY": {"3": 10}, "CHARACTER": {"1": 1}, "CLOTHES": {"6011": 1},
  "MAIL": {
    "1749999000000": {"MAIL_ID": 1749999000000, "TYPE": 0, "TITLE": "Gift", "MESSAGE": "For you",
                      "REWARD": [{"INDEX": 2000, "QTY": 5}, {"INDEX": 3, "QTY": 1}, {"INDEX": 6033, "QTY": 1}]},
    "1740000000000": {"MAIL_ID": 1740000000000, "TYPE": 0, "TITLE": "Old", "MESSAGE": "Too late",
                      "REWARD": [{"INDEX": 1000, "QTY": 1}]}},
  "RENEWAL": 1
})";
// Sends requests through NetworkManager to a backend started for each test and checks that merging
// the answer gives the client what the server stored. RichAccountTest prepares the backend's
// settings, starts it, loads the demo tables and signs in as a guest whose new account is filled
// from the JSON above. The case table drives the main comparison; the other tests cover
// overlapping requests, requests that send nothing, achievements, expired mail and renewal.
// Records are compared only after the requests have settled, because answers are merged while
// frames run.
constexpr std::int64_t kGift = 1749999000000;
// Against the server clock set in SetUp the gift is 1,000 seconds old, while this mail is about
// 115 days old.
constexpr std::int64_t kExpired = 1740000000000;

// One request to try on a fresh account. `send` starts it and passes on the callback where the
// request takes one; with hasCallback false the test waits only for the wait indicator to hide.
struct RequestCase {
  const char* name;
  std::function<void(NetworkManager&, Done)> send;
  bool hasCallback = true;
  bool refused = false;  // the backend holds nothing that grants it
};

// Dereferences the lookup directly, so the id must still be in the client's records; the lookup
// gives null for a mail that is gone.
const MAIL_DATA& Mail(std::int64_t id) { return *DataManager::Instance().GetMailData(id); }

// A product of the demo's shop, which the backend serves, and the store's receipt of buying it.
SHOP_DATA Product(int id, int clovers) {
  // The product's own id and its store id are kept equal, so the number given to Receipt names the
  // same product as the request.
  SHOP_DATA shop;
  shop.INDEX = id;
  shop.AOS_ID = id;
  shop.ITEM = {{2000, clovers}};
  return shop;
}
SHOP_DATA CloverPouch() { return Product(3201, 100); }
std::string Receipt(const std::string& transaction, int product = 3201) {
  // The receipt is made out to the signed-in account's UUID, so it can be built only after
  // sign-in. The cases therefore call this inside their lambdas and not while the table is being
  // set up.
  return backend::testing::Receipt(BackendConnection::Instance().GetUUID(), std::to_string(product), transaction);
}

// Carries just the two fields the finish requests are given here: the scene and the one that
// follows. The side story passes 0 for the latter.
DIRECTION_SEQ_DATA Direction(int index, int next) {
  DIRECTION_SEQ_DATA d;
  d.INDEX = index;
  d.NEXT_SCEN_NUMBER = next;
  return d;
}

// Each row runs as its own test with a new backend and account, so no row sees what another
// changed: Rename starts from the empty nickname just as FirstNickName does. Ids and prices have
// to fit both kRichUser and the demo's tables.
const RequestCase kCases[] = {
    // Account.
    {"Reset", [](NetworkManager& n, Done) { n.ReqReset(); }, false},
    {"FixedIndexError", [](NetworkManager& n, Done d) { n.ReqFixedIndexError(d); }},
    {"FirstNickName", [](NetworkManager& n, Done d) { n.ReqInputNickName("Bo", true, d); }},
    {"Rename", [](NetworkManager& n, Done d) { n.ReqInputNickName("Cy", false, d); }},
    {"Tutorial", [](NetworkManager& n, Done d) { n.ReqTutorial(5, d); }},
    {"Review", [](NetworkManager& n, Done d) { n.ReqReview(d); }},
    // Story.
    {"SaveStory",
     [](NetworkManager& n, Done d) {
       // Starts from the stored position and changes parts of it, so the answer mixes kept
       // entries, such as choice 104, with the new choice 130 and a changed intimacy.
       FOLLOWING_DATA f = DataManager::Instance().UserData().FOLLOWING;
       f.SCRIPT_INDEX = 9;
       f.SELECT.push_back(130);
       f.INTIMACY = {{3, 7}};
       n.ReqSaveStoryData(f, d);
     }},
    {"SaveStoryEmpty", [](NetworkManager& n, Done d) { n.ReqSaveStoryData(FOLLOWING_DATA{}, d); }},
    {"FinishStory", [](NetworkManager& n, Done d) { n.ReqFinishStory(Direction(1003, 4), d); }},
    {"ResetMainStory",
     [](NetworkManager& n, Done d) {
       BASE_DIRECTION_SEQ_DATA e;
       e.INDEX = 1051;
       e.TYPE = 93;
       // This request reports a bool to its callback; the wrapper drops it to fit Done.
       n.ReqResetMainStory(e, [d](bool) { d(); });
     }},
    {"FinishSideStory", [](NetworkManager& n, Done d) { n.ReqFinishSideStory(Direction(1041, 0), d); }},
    {"BadEndingHearts", [](NetworkManager& n, Done d) { n.ReqBadEnding(1061, 0, 0, d); }},
    {"BadEndingBoughtHeart", [](NetworkManager& n, Done d) { n.ReqBadEnding(1061, 1001, 1, d); }},
    {"FailureBadEnding", [](NetworkManager& n, Done d) { n.ReqFailureBadEnding(1061, d); }},
    {"BuySelect", [](NetworkManager& n, Done d) { n.ReqBuySelect(101, 2000, 10, d); }},
    {"Skip", [](NetworkManager& n, Done d) { n.ReqSkip(3, d); }},
    {"StartInvestigation",
     [](NetworkManager& n, Done d) {
       n.ReqStartInvestigation({1, {{2000, 10}}}, d);
     }},
    {"ImageSelectTutorial", [](NetworkManager& n, Done) { n.ReqImageSelectTutorial(); }, false},
    // Economy.
    {"Purchase", [](NetworkManager& n, Done d) { n.ReqPurchase(CloverPouch(), "DS.1", false, d, 0, Receipt("DS.1")); }},
    {"Restore",
     [](NetworkManager& n, Done d) {
       // Only a transaction the account owns is restored.
       n.ReqPurchase(CloverPouch(), "DS.2", false, [&n, d] {
         // Runs when the first purchase has been answered, so the account owns DS.2 by then. The
         // outer lambda has returned long before, which is why `d` is captured by copy; `n` may be
         // a reference because it is the singleton.
         n.ReqPurchase(CloverPouch(), "Restore", true, d, 1, Receipt("DS.2"));
       }, 0, Receipt("DS.2"));
     }},
    {"ClearMail", [](NetworkManager& n, Done d) { n.ReqClearMail(d); }},
    {"OpenMail", [](NetworkManager& n, Done d) { n.ReqOpenMail(Mail(kGift), d); }},
    {"OpenExpiredMail", [](NetworkManager& n, Done) { n.ReqOpenMail(Mail(kExpired), {}); }, false},
    {"ObtainMail",
     [](NetworkManager& n, Done d) {
       // The rewards repeat what the gift mail holds in kRichUser: 5 clovers, character 3 and
       // outfit 6033.
       n.ReqObtainMail({Mail(kGift)}, {{2000, 5}, {3, 1}, {6033, 1}}, d);
     }},
    {"DeleteMail", [](NetworkManager& n, Done d) { n.ReqDeleteMail({Mail(kGift)}, d); }},
    {"SharedReward", [](NetworkManager& n, Done d) { n.ReqSharedReward(1, 91001, 2000, 10, d); }},
    // The offerwall's service reports credits to the backend; a claim of none is refused.
    {"OfferwallReward", [](NetworkManager& n, Done) { n.ReqOfferwallReward(2000, 15); }, false, true},
    {"LinkReward", [](NetworkManager& n, Done d) { n.ReqLinkReward(2000, 50, d); }},
    {"ChangeTypicalCharacter", [](NetworkManager& n, Done d) { n.ReqChangeTypicalCharacter(3, 30, d); }},
    {"BuyCharacter", [](NetworkManager& n, Done d) { n.ReqBuyCharacter(3, 150, d); }},
    {"BuyClothes", [](NetworkManager& n, Done d) { n.ReqBuyClothes(6013, 60, d); }},
    {"ChangeCostume", [](NetworkManager& n, Done d) { n.ReqChangeCosume(6011, d); }},
    {"BuyEpisode",
     [](NetworkManager& n, Done d) {
       EPISODE_SEQ_DATA e;
       e.INDEX = 2031;
       e.QTY = 30;
       n.ReqBuyEpisode(e, d);
     }},
    {"BuySideStory", [](NetworkManager& n, Done d) { n.ReqBuySideStory(1041, 5, d); }},
    {"BuyEvidence",
     [](NetworkManager& n, Done d) { n.ReqBuyEvidence(*DataManager::Instance().GetEvidenceData(2), d); }},
    {"SDRewardedAD", [](NetworkManager& n, Done d) { n.ReqSDRewardedAD(d); }},
    {"CancelSDRewardedAD", [](NetworkManager& n, Done d) { n.ReqCancelSDRewardedAD(d); }},
    {"ExchangeItem", [](NetworkManager& n, Done d) { n.ReqExchangeItem(2000, 10, 1001, 1, d); }},
    {"ObtainHeart", [](NetworkManager& n, Done) { n.ReqObtainHeart(1); }, false},
    {"ReductionHeartChargingTime", [](NetworkManager& n, Done d) { n.ReqReductionHeartChargingTime(d); }},
};

// Base for tests that need the filled account. It leaves the client signed in with that account's
// records loaded and both sides using the demo's tables.
class RichAccountTest : public testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // StartBackend builds the service from config_, so the account and the keys have to be set
    // before that call.
    config_.new_user = backend::Json::parse(kRichUser);
    // Inside the sale window of the demo's limited outfit.
    server_ms_ = 1'750'000'000'000;
    // The store and the ad network that prove purchases and watched videos.
    config_.store_public_key = backend::testing::kServicePublic;
    config_.ad_public_key = backend::testing::kServicePublic;
    nm().Hooks().takeAdRewardProof = [] {
      // The counter lives as long as the test process, not the fixture, so each proof carries an
      // id not used before: AD.1, AD.2 and so on.
      static int videos = 0;
      return backend::testing::AdProof("AD." + std::to_string(++videos), BackendConnection::Instance().GetUUID());
    };
    // The backend must be up before the guest can sign in, and the sign-in waits until the get-all
    // has filled the records, so a test body can look up mail at once.
    StartBackend();
    UseDemoTables();
    SignInGuest();
  }
};

// The base is already a gtest fixture, so only the parameter interface is added to it.
class RequestE2ETest : public RichAccountTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestE2ETest, TheMergedAnswerEqualsAFreshGetAll) {
  const RequestCase& c = GetParam();
  // A copy taken before sending, used later to prove that the request changed something or, when
  // refused, that it did not.
  const auto before = Records();
  bool ran = false;
  c.send(nm(), [&] { ran = true; });
  // The callback is awaited before settling because Restore sends its second request from the
  // first one's callback; `ran` tells that the whole chain is over, which a hidden indicator alone
  // might not.
  if (c.hasCallback) {
    ASSERT_TRUE(FramesUntil([&] { return ran; }));
  }
  ASSERT_TRUE(Settle());
  if (c.refused) {
    EXPECT_NE(dm().UserData().ErrorCode, 0);
    EXPECT_FALSE(ran);
    // A refusal must leave the stored account as it was. ErrorCode is taken out of both sides, as
    // it tells how the last answer went and is no part of that comparison.
    auto fresh = FreshRecords();
    fresh.erase("ErrorCode");
    auto unchanged = before;
    unchanged.erase("ErrorCode");
    EXPECT_EQ(fresh, unchanged) << Diff(unchanged, fresh);
    return;
  }
  EXPECT_EQ(dm().UserData().ErrorCode, 0);
  if (c.hasCallback) {
    EXPECT_TRUE(ran);
  }
  // Must be taken before FreshRecords, which loads the get-all over the client's records;
  // afterwards both sides would be the same data.
  const auto merged = Records();
  // Without this check, a request that did nothing on either side would pass the comparison below.
  EXPECT_NE(merged, before) << "the request changed nothing";
  const auto fresh = FreshRecords();
  EXPECT_EQ(merged, fresh) << Diff(merged, fresh);
}

TEST_F(RichAccountTest, ARestoreRunGivesEachProductItsOwnMailAndShowsNone) {
  const SHOP_DATA products[] = {Product(3201, 100), Product(3202, 330), Product(3203, 900)};
  for (const SHOP_DATA& shop : products) {
    const std::string transaction = "DS." + std::to_string(shop.AOS_ID);
    // Each purchase settles before the next and its notice is closed, so a popup seen at the end
    // can only come from the restores.
    nm().ReqPurchase(shop, transaction, false, {}, 0, Receipt(transaction, shop.AOS_ID));
    ASSERT_TRUE(Settle());
    if (PopupShown()) popup_->OnBtnConfirm();  // the purchase's notice
  }
  // Two mails from kRichUser and one for each of the three purchases.
  ASSERT_EQ(dm().UserData().MAIL.size(), 5U);
  // The test's clocks stand still, so all three restores are sent at the same instant. The index
  // passed with each is added to it, giving ids now + 1 to now + 3; without it the mails would
  // share one id.
  const std::int64_t now = nm().GetCurrentUTCTime();
  for (int i = 1; i <= 3; ++i) {
    const SHOP_DATA& shop = products[i - 1];
    // There is no wait between these calls, so the three requests are in flight together.
    nm().ReqPurchase(shop, "Restore", true, {}, i, Receipt("DS." + std::to_string(shop.AOS_ID), shop.AOS_ID));
  }
  // The wait indicator stays up until the last of the three answers.
  ASSERT_TRUE(FramesUntil([&] { return dm().UserData().MAIL.size() == 8; }));
  for (int i = 1; i <= 3; ++i) {
    const MAIL_DATA* mail = dm().GetMailData(now + i);
    ASSERT_NE(mail, nullptr) << i;
    EXPECT_EQ(mail->RESTORE, 1);
    EXPECT_EQ(mail->TYPE, kMAIL_TYPE::InApp);
  }
  EXPECT_FALSE(PopupShown());
  // Answers of overlapping requests arrive in any order, so the last payload merged may be an
  // earlier request's; everything else is the union of the three.
  auto merged = Records();
  auto fresh = FreshRecords();
  merged.erase("PAYLOAD");
  fresh.erase("PAYLOAD");
  EXPECT_EQ(merged, fresh) << Diff(merged, fresh);
}

// Covers the early exits: the callback has to run inside the call itself, and no request may
// start.
TEST_F(RichAccountTest, RequestsWithNothingToSendRunTheirCallbackAtOnce) {
  struct Case {
    const char* what;
    std::function<void(Done)> send;
  };
  const Case cases[] = {
      {"no expired mail", [](Done d) { nm().ReqClearMail(d); }},
      {"a first scene to repair",
       [](Done d) {
         // Changed only in the client's records; the backend still has scene 3.
         dm().UserData().ROUND.MAIN_INDEX = 1;
         nm().ReqFixedIndexError(d);
       }},
      {"a mail opened before",
       [](Done d) {
         // Works on a copy, so the stored gift stays unopened. Any OPEN_DT other than 0 should
         // count as opened, and 5 stands for that.
         MAIL_DATA mail = Mail(kGift);
         mail.OPEN_DT = 5;
         nm().ReqOpenMail(mail, d);
       }},
  };
  // The expired mail goes first, so the box holds only live mail.
  nm().ReqDeleteMail({Mail(kExpired)}, {});
  ASSERT_TRUE(Settle());
  for (const auto& c : cases) {
    bool ran = false;
    c.send([&] { ran = true; });
    // No frame has run since the send, so a callback that waited for an answer would still be
    // pending here.
    EXPECT_TRUE(ran) << c.what;
    EXPECT_FALSE(progress_->gameObject().activeSelf()) << c.what << " sent a request";
  }
}

TEST_F(RichAccountTest, FinishingASideStoryCountsCompletedSideStoriesForItsAchievements) {
  std::vector<int> asked;
  std::vector<kACHIEVEMENT> reported;
  // Records the kind asked for and always answers 3, which is enough for the first two
  // achievements. The full lists are compared below, so a second query or a further report would
  // fail.
  nm().Hooks().completeEndingCount = [&](int kind) {
    asked.push_back(kind);
    return 3;
  };
  nm().Hooks().reportAchievement = [&](kACHIEVEMENT a) { reported.push_back(a); };
  bool ran = false;
  nm().ReqFinishSideStory(Direction(1041, 0), [&] { ran = true; });
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(ran);
  EXPECT_EQ(asked, std::vector<int>{5}) << "side stories are kind 5";
  EXPECT_EQ(reported, (std::vector<kACHIEVEMENT>{kACHIEVEMENT::HiddenStory_1, kACHIEVEMENT::HiddenStory_2}));
}

TEST_F(RichAccountTest, AnExpiredMailIsDeletedInsteadOfOpened) {
  bool ran = false;
  // The mail is past its age limit, so the request removes it and the callback stays unrun.
  // OpenExpiredMail in the case table has no callback to wait for because of this.
  nm().ReqOpenMail(Mail(kExpired), [&] { ran = true; });
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(ran);
  EXPECT_EQ(dm().GetMailData(kExpired), nullptr);
}

// The backend renews an old account at its sign-in, refunding by the legacy tables.
class RenewalTest : public testing::NetTest {};

TEST_F(RenewalTest, AnOldAccountIsRenewedOnceAndSignsInWithItsRefund) {
  // The two episodes are the only purchases to refund: 2 times 80 gives the 160 clovers expected
  // below. The finished story and the ending count are progress, which is cleared without a
  // refund.
  config_.new_user = backend::Json::parse(R"({
    "ITEM": {"2000": 1}, "RENEWAL": 0, "EPISODE": {"801": 1, "802": 1},
    "ROUND": {"MAIN_INDEX": 7, "COMPLETE_STORY": {"11": 1}}, "COMPLETE_BAD_ENDING_COUNT": 4})");
  StartBackend();
  SignInGuest();
  ASSERT_TRUE(Settle());
  // Sign-in alone does not prove the renewal, so the test waits for the flag to turn 1 before it
  // looks at the cleared records.
  ASSERT_TRUE(FramesUntil([&] { return dm().UserData().RENEWAL == 1; }));
  const USER_DATA& u = dm().UserData();
  EXPECT_TRUE(u.EPISODE.empty());
  EXPECT_TRUE(u.ROUND.COMPLETE_STORY.empty());
  EXPECT_EQ(u.COMPLETE_BAD_ENDING_COUNT, 0);
  ASSERT_EQ(u.MAIL.size(), 1U);
  // A single reward: with no evidence bought there are no keys to give back, and no empty entry is
  // added for them.
  ASSERT_EQ(u.MAIL[0].REWARD.size(), 1U);
  EXPECT_EQ(u.MAIL[0].REWARD[0].QTY, 160) << "80 clovers for each bought episode";
}

// The case's name becomes part of the test's name, so names in the table must be unique and hold
// only letters, digits and underscores, or gtest rejects them.
INSTANTIATE_TEST_SUITE_P(Requests, RequestE2ETest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RequestCase>& p) { return p.param.name; });

}  // namespace
}  // namespace Vantor
