#pragma once
// The shop and mail box over the demo content and the backend, with a desktop store of the
// test's own: its pending purchases in the test's folder and a dialog the test answers.

#include <memory>
#include <string>
#include <vector>

#include "client/bridges/bridge_services.h"
#include "client/economy/economy_wiring.h"
#include "client/economy/iap_manager.h"
#include "client/economy/ui_mail.h"
#include "client/net/network_manager.h"
#include "platform/services/signed_record.h"
#include "platform/services/store_simulator.h"
#include "tests/client/screens/hub/demo_hub_fixture.h"

namespace Vantor::testing {

class AnsweringStoreDialog : public engine::StorePresenter {
 public:
  void Present(const engine::StoreProduct& product, std::function<void(engine::StoreDialogAnswer)> answer) override {
    asked.push_back(product.id);
    pending = std::move(answer);
  }
  bool Answer(engine::StoreDialogAnswer a) {
    if (!pending) return false;
    std::exchange(pending, nullptr)(a);
    return true;
  }
  std::vector<std::string> asked;
  std::function<void(engine::StoreDialogAnswer)> pending;
};

class EconomyTest : public DemoHubTest {
 protected:
  void SetUp() override {
    DemoHubTest::SetUp();
    if (IsSkipped()) return;
    // The backend sells from the demo's shop, which the build packs beside the built-in files, and
    // takes the desktop store's receipts.
    config_.content = engine::Folders::builtinFiles().parent_path() / "content";
    config_.store_public_key = BridgeServices::Instance().DesktopStore().PublicKey;
    // The tests stand in for the ad network: every reward request carries a proof it signed.
    config_.ad_public_key = BridgeServices::Instance().Desktop().AdRewardPublicKey;
    NetworkManager::Instance().Hooks().takeAdRewardProof = [] {
      static int videos = 0;
      const auto proof = engine::signed_record::Sign(
          {{"id", "AD.test." + std::to_string(++videos)}, {"account", BackendConnection::Instance().GetUUID()}},
          BridgeServices::Instance().Desktop().AdRewardPrivateKey);
      return proof ? proof->dump() : std::string();
    };
    NetworkManager::Instance().Hooks().showMailDetail = [](std::int64_t id) { ShowMailDetail(id); };
    DataHooks& data = dm().Hooks();
    data.mailChanged = [] { GameManager::Instance().Notify<UIMail>(UIMail::kNOTIFY::Refresh); };
    data.clearKnownReceipts = [] { IAPManager::Instance().Clear(); };
    data.addKnownReceipt = [](const std::string& product, std::int64_t dt, const std::string& transaction) {
      IAPManager::Instance().AddReceipt(product, transaction, dt);
    };
  }
  void TearDown() override {
    if (IAPManager::HasInstance()) IAPManager::Instance().DisposeObject();
    store_.reset();
    DemoHubTest::TearDown();
  }

  // A store start, as after a restart's sign-in: the records of a get-all, then a new store object
  // that reads the pending file again. Purchases
  // reach the server unless `deliver` is false (the game stopped before it sent them); `confirm`
  // false drops the store's confirmation (stopped after the server had it).
  void StartStore(bool deliver = true, bool confirm = true) {
    if (IAPManager::HasInstance()) IAPManager::Instance().DisposeObject();
    const auto& settings = BridgeServices::Instance().DesktopStore();
    engine::StoreConfig config;
    for (const auto& p : settings.Products) config.products.push_back({p.id, p.title, p.priceText, p.price, p.currency});
    config.privateKeyPem = settings.PrivateKey;
    config.pendingFile = tempDir() / "store_pending.json";
    store_ = std::make_unique<engine::StoreSimulator>(config);
    IAPManager& iap = IAPManager::Instance();
    iap.SetStore(store_.get());
    iap.SetReceiptKey(settings.PublicKey);
    iap.SetPresenter(&dialog_);
    FreshRecords();
    ready_ = false;
    InitStore(
        ProductIds(), [this] { ready_ = true; },
        [this, deliver, confirm](const std::string& product, const std::string& transaction,
                                 const std::string& receipt, std::function<void()> done) {
          delivered_.push_back(transaction);
          receipts_.push_back(receipt);
          if (!deliver) return;
          nm().OnPurchase(product, transaction, receipt, confirm ? std::move(done) : std::function<void()>{});
        });
  }
  static std::vector<std::string> ProductIds() {
    std::vector<std::string> ids;
    for (const SHOP_DATA& row : dm().GetShopDataList()) ids.push_back(std::to_string(row.AOS_ID));
    return ids;
  }
  // Buys one product through the store's dialog and waits for the server.
  bool Buy(int product, engine::StoreDialogAnswer answer = engine::StoreDialogAnswer::Buy) {
    IAPManager::Instance().ReqPurchase(product);
    if (!dialog_.Answer(answer)) return false;
    return Settle();
  }
  int MailCount() const { return static_cast<int>(dm().UserData().MAIL.size()); }

  std::unique_ptr<engine::StoreSimulator> store_;
  AnsweringStoreDialog dialog_;
  std::vector<std::string> delivered_;
  std::vector<std::string> receipts_;  // the store's, in the order delivered
  bool ready_ = false;
};

}  // namespace Vantor::testing
