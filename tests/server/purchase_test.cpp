// Purchases as the server grants them: a store purchase only with the store's receipt made for the
// account, once per transaction; a page visit without one, as often as its shop entry allows each
// account; a restore only of a transaction the account owns; and a mail only as a purchase brings
// it, with exactly the shop entry's items. Every forged request is refused with nothing stored.

#include <gtest/gtest.h>

#include "server/error_codes.h"
#include "tests/server/proof_keys.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

#ifdef VT_PACKED_CONTENT

// The demo's shop: 3201 gives 100 clovers (unlimited), 3302 is one per account, 3209 is a page visit
// of 10 clovers, once per account.
const Json kCloverPouch = Json::array({{{"INDEX", 2000}, {"QTY", 100}}});
const Json kPageVisit = Json::array({{{"INDEX", 2000}, {"QTY", 10}}});

// The purchase packet as the client builds it.
Json Purchase(const std::string& product, const std::string& time, const std::string& transaction, Json reward,
              const std::string& receipt) {
  // The word Restore in place of a transaction id marks a restore. The original transaction is
  // then named only inside the receipt.
  const bool restore = transaction == "Restore";
  Json mail = {{"MAIL_ID", time},         {"TYPE", 1},          {"TITLE", "Thank you"}, {"MESSAGE", "Your items"},
               {"REWARD", std::move(reward)}, {"TRANSACTION_ID", transaction}, {"RESTORE", restore}};
  // An empty receipt leaves PROOF out altogether, which is the form a page visit has.
  if (!receipt.empty()) mail["PROOF"] = receipt;
  Json p = Json::object();
  p["MAIL"][time] = std::move(mail);
  // The same time string keys both the mail and the purchase record, and both carry the
  // transaction, so the two halves of the packet refer to each other.
  p["PURCHASE"][product][time] = transaction;
  p["PAYLOAD"] = "guid";
  return p;
}

// Restarts the service with the demo's shop and the store's public key, and gives each test two
// accounts that already have user data. Stored takes a snapshot that tests compare before and
// after a request to show that it left no trace.
class PurchaseTest : public ServerTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first, since it sets config_.content to its own directory and would
    // overwrite the path below. StartService then replaces the service it started.
    ServerTest::SetUp();
    config_.content = VT_PACKED_CONTENT;
    config_.store_public_key = kServicePublic;
    StartService();
    ann_ = SignUp();
    bob_ = SignUp();
    GetAll(ann_);
    GetAll(bob_);
  }
  // The user data, without the session stamp, and the purchases recorded.
  Json Stored(Session& s) {
    // Besides reading the data, GetAll puts the current DT into the session, so an Update after a
    // snapshot sends the latest stamp. DT itself is dropped to keep it out of the comparison.
    Json all = GetAll(s);
    all.erase("DT");
    service().store().Transact([&](Transaction& t) {
      // Purchase counts and the log length are kept outside the user data, so they are added under
      // names of their own. Without them a refused request that still recorded a purchase or a log
      // entry would go unnoticed.
      for (const char* product : {"3201", "3302", "3209"}) all["~purchases"][product] = t.CountPurchases(s.uid, product);
      all["~log"] = t.ReadLog(s.uid).size();
      return false;
    });
    return all;
  }
  Session ann_, bob_;
};

TEST_F(PurchaseTest, AProvenPurchaseBringsItsMailOnceWithoutTheReceipt) {
  const auto answer = Update(ann_, Purchase("3201", "1000", "DS.1", kCloverPouch, Receipt(ann_.uid, "3201", "DS.1"))).answer();
  ASSERT_TRUE(answer.contains("MAIL")) << answer.dump();
  // The purchase is recorded under the product and the time, with the transaction as its value.
  EXPECT_EQ(answer["PURCHASE"]["3201"]["1000"], "DS.1");
  EXPECT_EQ(answer["MAIL"]["1000"]["REWARD"], kCloverPouch);
  EXPECT_FALSE(answer["MAIL"]["1000"].contains("PROOF")) << "the receipt is not kept in the user data";
  const auto all = GetAll(ann_);
  EXPECT_EQ(all["MAIL"]["1000"]["TRANSACTION_ID"], "DS.1");
  EXPECT_FALSE(all.contains("PAYLOAD"));

  // The store's re-delivery of the same transaction is answered and grants nothing more.
  const auto before = Stored(ann_);
  // Only the time differs from the first packet. The transaction is what marks it as the same
  // purchase, and the snapshot proves that no second mail, purchase or log entry appears under
  // 2000.
  const auto again = Update(ann_, Purchase("3201", "2000", "DS.1", kCloverPouch, Receipt(ann_.uid, "3201", "DS.1"))).answer();
  EXPECT_FALSE(again.contains("ERROR")) << again.dump();
  EXPECT_FALSE(again.contains("MAIL")) << again.dump();
  EXPECT_EQ(Stored(ann_), before);
}

// The three purchases at the start are needed by the cases: Bob's gives a genuine receipt of
// another account, Ann's gives a stored mail to rewrite, and her page visit uses up the single one
// that 3209 allows.
TEST_F(PurchaseTest, EveryForgedPurchaseIsRefusedWithNothingStored) {
  // Ann owns DS.1 (3201); Bob owns DS.2 (3201); Ann had her page visit 3209.
  ASSERT_TRUE(Update(ann_, Purchase("3201", "10", "DS.1", kCloverPouch, Receipt(ann_.uid, "3201", "DS.1"))).answer().contains("MAIL"));
  ASSERT_TRUE(Update(bob_, Purchase("3201", "10", "DS.2", kCloverPouch, Receipt(bob_.uid, "3201", "DS.2"))).answer().contains("MAIL"));
  ASSERT_TRUE(Update(ann_, Purchase("3209", "11", "", kPageVisit, "")).answer().contains("MAIL"));
  const Json bigger = Json::array({{{"INDEX", 2000}, {"QTY", 100000}}});
  Json mail_only = Json::object();
  mail_only["MAIL"]["500"] = {{"MAIL_ID", "500"}, {"TYPE", 1}, {"TITLE", "Restore"}, {"MESSAGE", "m"},
                              {"REWARD", bigger}, {"TRANSACTION_ID", "Restore"}, {"RESTORE", true}};
  Json rewritten = Json::object();
  // Addresses the mail stored under 10 and sends nothing but a new REWARD, so a plain merge would
  // turn 100 clovers into 100000.
  rewritten["MAIL"]["10"]["REWARD"] = bigger;
  Json extra_field = Purchase("3201", "503", "DS.7", kCloverPouch, Receipt(ann_.uid, "3201", "DS.7"));
  // The rest of this packet is a proper purchase with a matching receipt, so the extra field is
  // the only ground for refusing it.
  extra_field["MAIL"]["503"]["OBTAIN_DT"] = 1;

  struct Case {
    const char* what;
    Json packet;
    int error;
  };
  const Case cases[] = {
      {"a receipt the store never signed", Purchase("3201", "501", "DS.3", kCloverPouch, Receipt(ann_.uid, "3201", "DS.3", kForgerPrivate)), kErrorBadProof},
      {"another account's receipt", Purchase("3201", "501", "DS.2", kCloverPouch, Receipt(bob_.uid, "3201", "DS.2")), kErrorBadProof},
      {"no receipt", Purchase("3201", "501", "DS.4", kCloverPouch, ""), kErrorBadProof},
      {"a receipt of another product", Purchase("3203", "501", "DS.5", Json::array({{{"INDEX", 2000}, {"QTY", 900}}}), Receipt(ann_.uid, "3201", "DS.5")), kErrorBadProof},
      {"a receipt of another transaction", Purchase("3201", "501", "DS.6", kCloverPouch, Receipt(ann_.uid, "3201", "DS.5")), kErrorBadProof},
      {"a valid receipt with a bigger mail reward", Purchase("3201", "501", "DS.8", bigger, Receipt(ann_.uid, "3201", "DS.8")), kErrorMailNotAllowed},
      {"a purchase mail that sets more than a purchase's", extra_field, kErrorMailNotAllowed},
      {"a product no shop entry sells", Purchase("777", "501", "DS.9", kCloverPouch, Receipt(ann_.uid, "777", "DS.9")), kErrorMailNotAllowed},
      {"a page visit beyond its limit", Purchase("3209", "501", "", kPageVisit, ""), kErrorPurchaseLimit},
      {"a page visit naming a transaction", Purchase("3208", "501", "DS.10", kPageVisit, ""), kErrorMailNotAllowed},
      {"a restore of a transaction the account does not own", Purchase("3201", "501", "Restore", kCloverPouch, Receipt(ann_.uid, "3201", "DS.11")), kErrorBadProof},
      {"a restore with another account's receipt", Purchase("3201", "501", "Restore", kCloverPouch, Receipt(bob_.uid, "3201", "DS.2")), kErrorBadProof},
      {"a mail without a purchase", mail_only, kErrorMailNotAllowed},
      {"a stored mail's reward rewritten", rewritten, kErrorMailNotAllowed},
  };
  // The snapshot is taken anew for each case, so a packet that did get through is reported under
  // its own name and does not make the following cases fail as well.
  for (const Case& c : cases) {
    const auto before = Stored(ann_);
    const auto answer = Update(ann_, c.packet).answer();
    // An answer without ERROR reads as 0, which no case expects, so an accepted forgery fails
    // here.
    EXPECT_EQ(answer.value("ERROR", 0), c.error) << c.what << ": " << answer.dump();
    EXPECT_EQ(Stored(ann_), before) << c.what << ": nothing stored";
  }
}

TEST_F(PurchaseTest, EachAccountHasItsPageVisitAndARestoreOfItsOwnTransactionOnce) {
  // Both accounts send the same product and the same time. The limit of one visit is counted per
  // account, so Ann's visit does not use up Bob's.
  for (Session* s : {&ann_, &bob_}) {
    const auto answer = Update(*s, Purchase("3209", "20", "", kPageVisit, "")).answer();
    EXPECT_TRUE(answer.contains("MAIL")) << "every account gets the page-visit reward: " << answer.dump();
  }
  ASSERT_TRUE(Update(ann_, Purchase("3302", "30", "DS.20", Json::array({{{"INDEX", 2000}, {"QTY", 150}}, {{"INDEX", 1000}, {"QTY", 10}}}), Receipt(ann_.uid, "3302", "DS.20"))).answer().contains("MAIL"));
  const Json kit = Json::array({{{"INDEX", 2000}, {"QTY", 150}}, {{"INDEX", 1000}, {"QTY", 10}}});
  // 3302 is limited to one per account and Ann has it already, yet the restore passes because its
  // receipt names DS.20, which she owns. It is recorded under its own time with Restore as the
  // value.
  const auto restored = Update(ann_, Purchase("3302", "31", "Restore", kit, Receipt(ann_.uid, "3302", "DS.20"))).answer();
  ASSERT_TRUE(restored.contains("MAIL")) << restored.dump();
  EXPECT_EQ(restored["PURCHASE"]["3302"]["31"], "Restore");
  EXPECT_EQ(restored["MAIL"]["31"]["RESTORE"], true);
  const auto before = Stored(ann_);
  // A new time does not make it a new restore: the receipt still names DS.20, whose one restore is
  // used. A different error from the forged cases tells a used proof from a bad one.
  const auto twice = Update(ann_, Purchase("3302", "32", "Restore", kit, Receipt(ann_.uid, "3302", "DS.20"))).answer();
  EXPECT_EQ(twice.value("ERROR", 0), kErrorProofUsed) << twice.dump();
  EXPECT_EQ(Stored(ann_), before);
}

TEST_F(PurchaseTest, WithoutTheStoresKeyNothingIsGranted) {
  config_.store_public_key.clear();
  // A new service has to be built for the cleared key to take effect. The packet sent afterwards
  // is the same one that is accepted when the key is set, so the missing key alone decides.
  StartService();
  GetAll(ann_);
  const auto answer = Update(ann_, Purchase("3201", "1000", "DS.1", kCloverPouch, Receipt(ann_.uid, "3201", "DS.1"))).answer();
  EXPECT_EQ(answer.value("ERROR", 0), kErrorBadProof) << answer.dump();
}

#endif

}  // namespace
}  // namespace backend::testing
