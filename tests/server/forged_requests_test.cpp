// Requests a hostile player forges, one for each way the economy was once open: every one is
// refused and leaves the account, its log and its ledger as they were.

#include "server/error_codes.h"
#include "tests/server/proof_keys.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

// Seeds new accounts with the state the forgeries try to exploit: a clover balance, one collected
// and one open mail, a shared illustration, a used tutorial flag and an investigation already
// counted. A test that needs another start edits config_.new_user and calls StartService again
// before it signs up. Proven supplies honest ad proofs, and TrailOf captures what must be the same
// before and after a refusal.
class ForgedRequestsTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The packets below state resulting totals, so they depend on these numbers. Item 2000 starts
    // at 100 with 40 already spent in CONSUME_ITEM: paying 60 must leave 40 held and 100 spent.
    // The first mail has an OBTAIN_DT and so counts as collected; the second has none.
    config_.new_user = Json::parse(R"({
      "NICK": "Ann", "ITEM": {"1000": 5, "1001": 1, "2000": 100}, "ROUND": {"MAIN_INDEX": 2},
      "HEART": {"CONSUME_DT": "1750000000000", "AD_QTY": 0, "AD_DT": 0}, "IMAGE_SELECT_TUTORIAL": 1,
      "INVESTIGATION_QTY": 1, "INVESTIGATION_DT": "1750000000000", "FACEBOOK_SHARED": {"1051": 1},
      "CONSUME_ITEM": {"2000": 40},
      "MAIL": {"1699000000000": {"MAIL_ID": "1699000000000", "TYPE": 0, "OBTAIN_DT": 1699000000500,
                                 "REWARD": [{"INDEX": 2000, "QTY": 50}]},
               "1699000000001": {"MAIL_ID": "1699000000001", "TYPE": 0,
                                 "REWARD": [{"INDEX": 1000, "QTY": 2}]}},
      "RENEWAL": 1})");
    // Inside the sale window of the demo's limited outfit, just after the stamps above.
    AdvanceClock(1'750'000'001'000 - now());
    // Proofs made by AdProof are checked against this key, so it has to be set before the service
    // starts.
    config_.ad_public_key = kServicePublic;
    StartService();
  }
  // An investigation opens with a watched video: its entry carries the ad network's proof.
  static Json Proven(Json packet, const Session& s) {
    // The counter outlives a single test and gives each video a new id, AD.1, AD.2 and so on, so
    // no two packets carry the same proof.
    static int videos = 0;
    // Packets without a LOG or with another tag pass through unchanged. An investigation's
    // existing PROOF would be overwritten here.
    if (packet.contains("LOG") && packet["LOG"].value("TAG", "") == "Investigation")
      packet["LOG"]["PROOF"] = AdProof("AD." + std::to_string(++videos), s.uid);
    return packet;
  }
  // The records are kept whole and compared by value; for the log and the ledger the number of
  // entries is enough to show that something was added.
  struct Trail {
    Json records;
    std::size_t log = 0;
    std::size_t ledger = 0;
  };
  Trail TrailOf(Session& s) {
    Trail t;
    t.records = GetAll(s);
    // DT is the session's stamp rather than part of what the account owns, so it is left out of
    // the comparison.
    t.records.erase("DT");
    // Log and ledger are read straight from the store, so the check does not rest on what the
    // service answers.
    service().store().Transact([&](Transaction& tx) {
      t.log = tx.ReadLog(s.uid).size();
      t.ledger = tx.ReadLedger(s.uid).size();
      return false;
    });
    return t;
  }
};

// One row of the table: what labels the exploit in failure messages, packet is the update as sent,
// and error is the exact code expected, so a refusal on some other ground also fails the test.
struct Forgery {
  const char* what;
  const char* packet;
  int error;
};

TEST_F(ForgedRequestsTest, EachExploitIsRefusedAndStoresNothing) {
  // Many rows add up on purpose, so that only the intended rule can refuse them. The mail
  // collected twice claims 100 + 50 = 150, which matches its reward, and fails on the mail's
  // state. The bought choices pay 10 correctly, 100 to 90 held and 40 to 50 spent, and fail on the
  // extra item.
  const Forgery forgeries[] = {
      {"an offerwall entry worth a million clovers",
       R"({"ITEM":{"2000":1000100},"LOG":{"TAG":"Offerwall","KEY":2000,"VALUE":1000000}})", kErrorOfferwallUnheld},
      {"an exchange that only gains",
       R"({"ITEM":{"1000":100005},"LOG":{"TAG":"ExchangeItem","REWARD":[{"INDEX":1000,"QTY":100000}]}})",
       kErrorPriceMismatch},
      {"a mail entry naming no mail",
       R"({"ITEM":{"2000":600},"LOG":{"TAG":"ObtainMail","REWARD":[{"INDEX":2000,"QTY":500}]}})",
       kErrorNotAllowed},
      {"a mail collected twice",
       R"({"MAIL":{"1699000000000":{"OBTAIN_DT":1}},"ITEM":{"2000":150},
           "LOG":{"TAG":"ObtainMail","REWARD":[{"INDEX":2000,"QTY":50}]}})",
       kErrorNotAllowed},
      {"a mail's rewards swapped for others",
       R"({"MAIL":{"1699000000001":{"OBTAIN_DT":1}},"ITEM":{"2000":200},
           "LOG":{"TAG":"ObtainMail","REWARD":[{"INDEX":2000,"QTY":100}]}})",
       kErrorPriceMismatch},
      {"a mail the client writes itself",
       R"({"MAIL":{"1700000000000":{"MAIL_ID":"1700000000000","TYPE":1,"REWARD":[{"INDEX":2000,"QTY":9}]}}})",
       kErrorMailNotAllowed},
      {"a bought choice that also takes remove-ads",
       R"({"ITEM":{"101":1,"3103":1,"2000":90},"CONSUME_ITEM":{"2000":50},
           "LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-10}})",
       kErrorPriceMismatch},
      {"a bought choice that also takes item 777",
       R"({"ITEM":{"101":1,"777":1,"2000":90},"CONSUME_ITEM":{"2000":50},
           "LOG":{"TAG":"BuySelect","KEY":2000,"VALUE":-10}})",
       kErrorPriceMismatch},
      {"the image-choice tutorial cleared for its reward again", R"({"IMAGE_SELECT_TUTORIAL":null})",
       kErrorUnknownKey},
      {"the image-choice tutorial reward without its first time", R"({"ITEM":{"2000":120}})",
       kErrorUnaccounted},
      {"an episode taken for nothing", R"({"EPISODE":{"2031":1}})", kErrorNotAllowed},
      {"a side story taken for nothing", R"({"SIDE_STORY":{"1041":1}})", kErrorNotAllowed},
      {"a character taken for nothing", R"({"CHARACTER":{"3":1}})", kErrorNotAllowed},
      {"an outfit bought for clovers after its sale ended (packages only now)",
       R"({"CLOTHES":{"6033":1},"ITEM":{"2000":40},"CONSUME_ITEM":{"2000":100},
           "LOG":{"TAG":"BuyClothes","KEY":2000,"VALUE":-60}})",
       kErrorNotAllowed},
      {"an outfit that intimacy gives, bought for clovers",
       R"({"CLOTHES":{"6032":1},"ITEM":{"2000":40},"CONSUME_ITEM":{"2000":100},
           "LOG":{"TAG":"BuyClothes","KEY":2000,"VALUE":-60}})",
       kErrorNotAllowed},
      {"intimacy set to 100000", R"({"INTIMACY":{"3":100000}})", kErrorNotAllowed},
      {"RENEWAL written back to 0", R"({"RENEWAL":0})", kErrorProtectedKey},
      {"a spend that changes no count",
       R"({"CLOTHES":{"6013":1},"ITEM":{"2000":100},"LOG":{"TAG":"BuyClothes","KEY":2000,"VALUE":-60}})",
       kErrorPriceMismatch},
      {"an error stored at the top level", R"({"ERROR":7})", kErrorProtectedKey},
      {"an item code spelt with a leading zero", R"({"ITEM":{"01001":99}})", kErrorUnknownKey},
      {"a key the user data does not have", R"({"GOLD":{"2000":5}})", kErrorUnknownKey},
      {"the session stamp", R"({"DT":5})", kErrorProtectedKey},
      {"a heart before the clock has refilled it",
       R"({"HEART":{"CONSUME_DT":"1700000000000","AD_QTY":0},"ITEM":{"1001":3},
           "LOG":{"TAG":"ObtainItem","KEY":1001,"VALUE":2}})",
       kErrorNotAllowed},
      {"an investigation without the video's proof",
       R"({"INVESTIGATION_QTY":2,"INVESTIGATION_DT":"1750000001000","ITEM":{"2000":115,"1000":6},
           "LOG":{"TAG":"Investigation","PROOF":"","REWARD":[{"INDEX":2000,"QTY":15},{"INDEX":1000,"QTY":1}]}})",
       kErrorBadProof},
      {"an investigation before its cool-down",
       R"({"INVESTIGATION_QTY":2,"INVESTIGATION_DT":"1700000000000","ITEM":{"2000":115,"1000":6},
           "LOG":{"TAG":"Investigation","REWARD":[{"INDEX":2000,"QTY":15},{"INDEX":1000,"QTY":1}]}})",
       kErrorNotAllowed},
      {"a share of an illustration shared before",
       R"({"FACEBOOK_SHARED":{"1051":2},"ITEM":{"2000":110},"LOG":{"TAG":"ShareIllust","KEY":2000,"VALUE":10}})",
       kErrorNotAllowed},
      {"a round that jumps to the last scene", R"({"ROUND":{"MAIN_INDEX":10}})", kErrorNotAllowed},
      {"an ending counted twice at once", R"({"COMPLETE_NORMAL_ENDING_COUNT":2,"LAST_ENDING_TYPE":93})",
       kErrorNotAllowed},
      {"a direction the story does not have", R"({"ROUND":{"COMPLETE_STORY":{"4242":1}}})", kErrorNotAllowed},
      {"a lifetime spending counter lowered", R"({"CONSUME_ITEM":{"2000":0}})", kErrorNotAllowed},
  };
  auto s = SignUp();
  GetAll(s);
  // Taken once for all rows: each refusal must leave the account as it was, so the seeded totals
  // still hold for the next packet. A row that did store something would make the later rows fail
  // as well.
  const Trail before = TrailOf(s);
  for (const auto& f : forgeries) {
    Json packet = Json::parse(f.packet);
    // A row that brings its own PROOF, even an empty one, is sent as written, since Proven would
    // replace it with a good one. The cool-down row has none and gets a good proof, so it fails on
    // the timing and not on the video.
    const bool unproven = packet.contains("LOG") && packet["LOG"].contains("PROOF");
    const auto reply = Update(s, unproven ? packet : Proven(packet, s));
    // The refusal travels as an ERROR code inside a 200 answer, so the status alone does not show
    // it.
    ASSERT_EQ(reply.status, 200) << f.what;
    EXPECT_EQ(reply.answer()["ERROR"], f.error) << f.what;
    const Trail after = TrailOf(s);
    EXPECT_EQ(after.records, before.records) << f.what << " changed the records";
    EXPECT_EQ(after.log, before.log) << f.what << " was logged";
    EXPECT_EQ(after.ledger, before.ledger) << f.what << " reached the ledger";
  }
  // The same entry for an outfit on sale is taken: the two outfits above fail on the outfit alone.
  const Json onSale = Json::parse(R"({"CLOTHES":{"6034":1},"ITEM":{"2000":40},"CONSUME_ITEM":{"2000":100},
      "LOG":{"TAG":"BuyClothes","KEY":2000,"VALUE":-60}})");
  // Pays 60, taking the clovers from 100 to 40 and the spent counter from 40 to 100. These totals
  // fit only because no forgery above was stored.
  const auto bought = Update(s, onSale);
  EXPECT_FALSE(bought.answer().contains("ERROR")) << bought.answer().dump();
}

TEST_F(ForgedRequestsTest, OnceMeansOnce) {
  config_.new_user["IMAGE_SELECT_TUTORIAL"] = 0;
  // SetUp has already started the service with the flag at 1, so it is started again for the
  // changed new_user to apply.
  StartService();
  auto s = SignUp();
  GetAll(s);
  // The argument is the total after the reward, not the gain: 100 + 50 = 150 the first time, 150 +
  // 50 = 200 the second. The second sum is right too, so only the repetition can be the reason it
  // is refused.
  const auto link = [&](int clovers) {
    Json p = {{"ITEM", {{"2000", clovers}}}, {"LOG", {{"TAG", "LinkAccount"}, {"KEY", 2000}, {"VALUE", 50}}}};
    return Update(s, p).answer();
  };
  EXPECT_FALSE(link(150).contains("ERROR"));
  EXPECT_EQ(link(200)["ERROR"], kErrorNotAllowed) << "a link reward per account";
  // The tutorial's reward comes with its flag, once; the flag never goes back.
  EXPECT_FALSE(Update(s, Json::parse(R"({"IMAGE_SELECT_TUTORIAL":1,"ITEM":{"2000":170}})"))
                   .answer()
                   .contains("ERROR"));
  // A flag back at 0 would let the reward be claimed again. The next packet tries raising it to 2
  // with another 20 clovers instead, from 170 to 190.
  EXPECT_EQ(Update(s, Json::parse(R"({"IMAGE_SELECT_TUTORIAL":0})")).answer()["ERROR"], kErrorNotAllowed);
  EXPECT_EQ(Update(s, Json::parse(R"({"IMAGE_SELECT_TUTORIAL":2,"ITEM":{"2000":190}})")).answer()["ERROR"],
            kErrorNotAllowed);
  // The 170 is 100 at the start, 50 for the link and 20 for the tutorial; the three refused
  // packets added nothing.
  EXPECT_EQ(GetAll(s)["ITEM"]["2000"], 170);
}

TEST_F(ForgedRequestsTest, AHeartAdsStampNeverMovesBack) {
  config_.new_user["HEART"]["AD_DT"] = "1750000000000";  // an ad a second ago
  StartService();
  auto s = SignUp();
  GetAll(s);
  // Folds a reply into one number: 0 for an accepted packet, the ERROR code for a refused one and
  // the negated HTTP status for a failed call, so a failed call cannot pass for an acceptance.
  const auto error = [&](const char* packet) {
    const auto reply = Update(s, Json::parse(packet));
    if (reply.status != 200) return -reply.status;
    const auto answer = reply.answer();
    return answer.contains("ERROR") ? answer["ERROR"].get<int>() : 0;
  };
  // The first two packets only move the stamp, without claiming an ad. If either were stored, the
  // delay would look long past and the next claim could follow at once.
  EXPECT_EQ(error(R"({"HEART":{"AD_DT":"1"}})"), kErrorNotAllowed) << "the stamp alone set back";
  EXPECT_EQ(error(R"({"HEART":{"AD_DT":0}})"), kErrorNotAllowed) << "the stamp cleared";
  EXPECT_EQ(error(R"({"HEART":{"AD_QTY":1,"AD_DT":"1"}})"), kErrorNotAllowed) << "an ad stamped long ago";
  // This stamp is one second after the stored one and matches the time the fixture set, so it does
  // not move back; only the delay refuses it.
  EXPECT_EQ(error(R"({"HEART":{"AD_QTY":1,"AD_DT":"1750000001000"}})"), kErrorNotAllowed) << "within the delay";
  AdvanceClock(20LL * 60 * 1000);  // past the demo's ten minutes, within the token's hour
  // The stamp is read after the clock has moved, so the claim carries the server's present time.
  const std::string later = std::to_string(now());
  EXPECT_EQ(error((R"({"HEART":{"AD_QTY":1,"AD_DT":")" + later + R"("}})").c_str()), 0) << "after the delay";
  // The count went from 0 to 1, so of all the claims above only the accepted one was counted.
  EXPECT_EQ(GetAll(s)["HEART"]["AD_QTY"], 1);
}

TEST_F(ForgedRequestsTest, ACoolDownRunsOnTheServersClockWhateverStampTheClientStores) {
  // The stored stamp's hour has passed long ago; this investigation stores a stamp of long ago too.
  config_.new_user["INVESTIGATION_DT"] = "1";
  StartService();
  auto s = SignUp();
  GetAll(s);
  // The stored stamp of 1 is long past, so this investigation is due. Its totals follow from the
  // seed: 100 + 15 = 115, 5 + 1 = 6, and the count goes from 1 to 2.
  const auto first =
      Update(s, Proven(Json::parse(R"({"INVESTIGATION_QTY":2,"INVESTIGATION_DT":"1","ITEM":{"2000":115,"1000":6},
      "LOG":{"TAG":"Investigation","REWARD":[{"INDEX":2000,"QTY":15},{"INDEX":1000,"QTY":1}]}})"),
                       s));
  ASSERT_EQ(first.status, 200);
  EXPECT_FALSE(first.answer().contains("ERROR")) << first.answer().dump();
  // The packet adds up, with 6 + 2 = 8 and the count going from 2 to 3, and it carries a new
  // proof. Judged by the stored stamp of 1 it would be due at once, so the refusal shows that the
  // wait is measured from when the server took the first one.
  const auto next =
      Update(s, Proven(Json::parse(R"({"INVESTIGATION_QTY":3,"INVESTIGATION_DT":"1","ITEM":{"1000":8},
      "LOG":{"TAG":"Investigation","REWARD":[{"INDEX":1000,"QTY":2}]}})"),
                       s));
  ASSERT_EQ(next.status, 200);
  EXPECT_EQ(next.answer()["ERROR"], kErrorNotAllowed) << "the next one waits its hour from the first";
}

}  // namespace
}  // namespace backend::testing
