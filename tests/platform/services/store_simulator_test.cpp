// The desktop store: the dialog's three answers, pending transactions kept across a restart and
// handed over again until confirmed, and receipts that check only against the store's key.

#include "platform/services/store_simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_test.h"
#include "tests/support/test_keys.h"

namespace engine {
namespace {

constexpr const char* kPrivate = testing_keys::kServicePrivate;
constexpr const char* kPublic = testing_keys::kServicePublic;
constexpr const char* kOtherPublic = testing_keys::kForgerPublic;

// Keeps the dialog's callback instead of answering at once, so a test can look at the store while
// the dialog is open and then choose the answer. The size of asked tells how many dialogs were
// shown.
class AnsweringPresenter : public StorePresenter {
 public:
  void Present(const StoreProduct& product, std::function<void(StoreDialogAnswer)> answer) override {
    asked.push_back(product.id);
    pending = std::move(answer);
  }
  // The callback is taken out before it runs, so a dialog opened from inside it is not wiped
  // afterwards. Calling this with no dialog open throws std::bad_function_call.
  void Answer(StoreDialogAnswer a) { std::exchange(pending, nullptr)(a); }
  std::vector<std::string> asked;
  std::function<void(StoreDialogAnswer)> pending;
};

// Stores built in one test share the same pending file, so making a second store stands for
// restarting the game. The events and purchases lists belong to the fixture and keep growing
// across those stores until a test clears them.
class StoreSimulatorTest : public testing::EngineTest {
 protected:
  StoreConfig Config(std::string key = kPrivate) {
    StoreConfig c;
    c.products = {{"3201", "Handful of Clovers", "$0.99", 0.99, "USD"}, {"3305", "Clover Chest", "$9.99", 9.99, "USD"}};
    c.privateKeyPem = std::move(key);
    c.pendingFile = tempDir() / "pending.json";
    return c;
  }
  // Must be called before Initialize, which reports its outcome and hands over old purchases
  // through this listener. Deliveries go into both lists: events shows the order, and purchases
  // keeps the ids and receipts.
  void Listen(StoreSimulator& store) {
    StoreListener l;
    l.initialized = [this] { events.push_back("initialized"); };
    l.initializeFailed = [this](StoreInitFailure) { events.push_back("init failed"); };
    l.processPurchase = [this](const StorePurchase& p) {
      events.push_back("purchase " + p.product);
      purchases.push_back(p);
    };
    l.purchaseFailed = [this](const std::string& p, StorePurchaseFailure why) {
      events.push_back("failed " + p + (why == StorePurchaseFailure::UserCancelled ? " cancelled" : " declined"));
    };
    store.SetListener(l);
    store.SetPresenter(&presenter);
  }
  AnsweringPresenter presenter;
  std::vector<std::string> events;
  std::vector<StorePurchase> purchases;
};

TEST_F(StoreSimulatorTest, RegistersOnlyProductsItSellsAndRefusesWithoutProductsOrKey) {
  StoreSimulator store(Config());
  Listen(store);
  store.Initialize({"3201", "9999"});
  EXPECT_EQ(events, std::vector<std::string>{"initialized"});
  ASSERT_NE(store.FindProduct("3201"), nullptr);
  EXPECT_EQ(store.FindProduct("3201")->priceText, "$0.99");
  EXPECT_EQ(store.FindProduct("3305"), nullptr);  // not asked for
  EXPECT_EQ(store.FindProduct("9999"), nullptr);

  // The first pair has a key but asks for a product that is not sold; the second asks for a sold
  // product with an empty key. Either lack alone must stop the store from initializing.
  for (const auto& [ids, key] : {std::pair{std::vector<std::string>{"9999"}, std::string(kPrivate)},
                                 std::pair{std::vector<std::string>{"3201"}, std::string()}}) {
    events.clear();
    StoreSimulator other(Config(key));
    Listen(other);
    other.Initialize(ids);
    EXPECT_EQ(events, std::vector<std::string>{"init failed"});
    EXPECT_FALSE(other.IsInitialized());
  }
}

TEST_F(StoreSimulatorTest, CancelAndDeclineReportFailuresAndBuyStaysPendingUntilConfirmed) {
  StoreSimulator store(Config());
  Listen(store);
  store.Initialize({"3201"});
  store.InitiatePurchase("3201", "p1");
  presenter.Answer(StoreDialogAnswer::Cancel);
  store.InitiatePurchase("3201", "p2");
  presenter.Answer(StoreDialogAnswer::Decline);
  // Cancel and Decline leave no transaction behind. Otherwise the next attempt would hand over an
  // old one instead of opening a dialog.
  EXPECT_EQ(store.PendingCount(), 0U);
  store.InitiatePurchase("3201", "p3");
  presenter.Answer(StoreDialogAnswer::Buy);
  EXPECT_EQ(events, (std::vector<std::string>{"initialized", "failed 3201 cancelled", "failed 3201 declined",
                                              "purchase 3201"}));
  ASSERT_EQ(purchases.size(), 1U);
  EXPECT_EQ(store.PendingCount(), 1U);
  // Buying it again while pending hands the same transaction over, without a dialog.
  store.InitiatePurchase("3201", "p4");
  // Three dialogs for p1, p2 and p3; the p4 attempt adds a delivery but no dialog.
  EXPECT_EQ(presenter.asked.size(), 3U);
  ASSERT_EQ(purchases.size(), 2U);
  // The matching id lets the game recognise a repeated delivery and avoid granting the same
  // purchase twice.
  EXPECT_EQ(purchases[1].transactionId, purchases[0].transactionId);
  store.ConfirmPendingPurchase("3201");
  EXPECT_EQ(store.PendingCount(), 0U);
}

TEST_F(StoreSimulatorTest, PendingTransactionsSurviveARestartUntilConfirmed) {
  std::string transaction;
  {
    StoreSimulator store(Config());
    Listen(store);
    store.Initialize({"3201", "3305"});
    store.InitiatePurchase("3305", "payload");
    presenter.Answer(StoreDialogAnswer::Buy);
    transaction = purchases.at(0).transactionId;
  }  // the game stops before it confirms
  // The first start receives the purchase and does not confirm it, so the second must receive it
  // again. The second confirms, and the store built after the loop must then deliver nothing.
  for (int start = 0; start < 2; ++start) {
    purchases.clear();
    StoreSimulator store(Config());
    Listen(store);
    store.Initialize({"3201", "3305"});
    ASSERT_EQ(purchases.size(), 1U) << "start " << start;
    EXPECT_EQ(purchases[0].transactionId, transaction);
    if (start == 1) store.ConfirmPendingPurchase("3305");
  }
  purchases.clear();
  StoreSimulator store(Config());
  Listen(store);
  store.Initialize({"3201", "3305"});
  EXPECT_TRUE(purchases.empty());
}

TEST_F(StoreSimulatorTest, ABoughtPurchaseReachesTheGameAfterProcessingAndIsKeptMeanwhile) {
  StoreConfig config = Config();
  // Processing time passes through Tick, not real time: 1.0 is short of 1.5, and the further 0.6
  // brings the total to 1.6 and triggers the delivery.
  config.processSeconds = 1.5;
  {
    StoreSimulator store(config);
    Listen(store);
    store.Initialize({"3201"});
    store.InitiatePurchase("3201", "payload");
    presenter.Answer(StoreDialogAnswer::Buy);
    store.Tick(1.0);
    EXPECT_TRUE(purchases.empty());
    store.InitiatePurchase("3201", "again");  // still processing: neither a dialog nor a delivery
    EXPECT_EQ(presenter.asked.size(), 1U);
    EXPECT_TRUE(purchases.empty());
    store.Tick(0.6);
    ASSERT_EQ(purchases.size(), 1U);
  }
  // Stopped while processing: the next start hands it over at once.
  StoreSimulator first(config);
  // The purchase delivered above was not confirmed, so this store receives it first. Confirming it
  // and clearing the list gives the next purchase a clean start.
  Listen(first);
  first.Initialize({"3201"});
  first.ConfirmPendingPurchase("3201");
  purchases.clear();
  first.InitiatePurchase("3201", "payload");
  presenter.Answer(StoreDialogAnswer::Buy);
  // The store before it had no Tick after Buy, so purchases is still empty here. The one delivery
  // expected below must come from the pending file during Initialize, without waiting out the 1.5
  // seconds again.
  StoreSimulator next(config);
  Listen(next);
  next.Initialize({"3201"});
  EXPECT_EQ(purchases.size(), 1U);
}

TEST_F(StoreSimulatorTest, ReceiptsListTheirPurchaseAndCheckOnlyAgainstTheStoresKey) {
  StoreSimulator store(Config());
  Listen(store);
  store.Initialize({"3201"});
  store.InitiatePurchase("3201", "payload", "player-1");
  presenter.Answer(StoreDialogAnswer::Buy);
  ASSERT_EQ(purchases.size(), 1U);
  // The receipt is signed with the private key given in Config and checked with the matching
  // public one. A receipt that fails the check gives no value at all, not an empty list.
  const auto entries = StoreSimulator::ParseReceipt(purchases[0].receipt, kPublic);
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 1U);
  EXPECT_EQ((*entries)[0].product, "3201");
  EXPECT_EQ((*entries)[0].transactionId, purchases[0].transactionId);
  EXPECT_GT((*entries)[0].purchaseDate, 0);
  EXPECT_EQ((*entries)[0].account, "player-1") << "the receipt names whose purchase it is";

  // Handed over again after a restart, it still names the account.
  StoreSimulator restarted(Config());
  Listen(restarted);
  restarted.Initialize({"3201"});
  ASSERT_EQ(purchases.size(), 2U);
  // The whole text is compared, so the receipt must be stored and replayed as first issued, not
  // signed anew.
  EXPECT_EQ(purchases[1].receipt, purchases[0].receipt);

  EXPECT_FALSE(StoreSimulator::ParseReceipt(purchases[0].receipt, kOtherPublic).has_value());
  std::string forged = purchases[0].receipt;
  // The searched text is 11 characters long, so adding 12 lands on the second character of the
  // payload value.
  const auto at = forged.find("\"Payload\":\"") + 12;
  // Choosing between A and B guarantees that the character really changes, whatever it was before.
  forged[at] = forged[at] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(StoreSimulator::ParseReceipt(forged, kPublic).has_value());
  EXPECT_FALSE(StoreSimulator::ParseReceipt("not json", kPublic).has_value());
}

}  // namespace
}  // namespace engine
