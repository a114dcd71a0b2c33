/*
 * Hands out one fill function per screen template. A fill first calls Ready, which loads the demo
 * content, installs the sample player and sets up the pool; the shop fills then start a store with
 * prices. After that the fill looks up the screen's component on the given object and drives it
 * through its public methods. When the content cannot be loaded, the fill returns and leaves the
 * template as it is. The data lives in the game's singletons, so the samples share it.
 */
#include "client/economy/economy_gallery.h"

#include <memory>

#include "client/bridges/bridge_services.h"
#include "client/content/builtin_bundles.h"
#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/tags.h"
#include "client/core/text_manager.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/iap_manager.h"
#include "client/economy/ui_item_popup.h"
#include "client/economy/ui_mail.h"
#include "client/economy/ui_mail_popup.h"
#include "client/economy/ui_shop.h"
#include "client/economy/ui_shop_slot.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/services/store_simulator.h"

namespace Vantor {
namespace {

// Both values are in milliseconds: 24 * 60 * 60 * 1000 = 86,400,000 for the day. SamplePlayer's
// JSON repeats kNow as its server DT and writes its mail dates out relative to it, so a change
// here has to be carried over there by hand.
constexpr std::int64_t kNow = 1'800'000'000'000;
constexpr std::int64_t kDay = 86'400'000;
// The bad ending's heart offer: its question and the amount's format.
constexpr int kTextUseHeart = 51311;
constexpr int kTextAmount = 51312;

// The demo content as the game has it after its download: tables, texts, pictures.
bool DemoContent() {
  static BuiltinBundles bundles;  // the gallery's whole run
  ResourceManager::Instance().Initialization(BuiltinBundles::kPrefix, true);
  TextManager& texts = TextManager::Instance();
  texts.LoadLocalTextFile("Scripts/English", "STRING_LOCAL");
  // The condition stops at the first failure, so the tables are not loaded when the server texts
  // are missing. Either failure makes Ready return before any player data is set.
  if (!texts.LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json") ||
      !DataManager::Instance().Initialization()) {
    engine::LogWarning("gallery: the demo content is not packed; the shop and mail samples stay empty");
    return false;
  }
  return true;
}

// The desktop store with its prices, and one Starter Kit bought before.
void StoreWithPrices() {
  // Static because IAPManager keeps only the raw pointer it gets from SetStore; the simulator has
  // to outlive this call.
  static std::unique_ptr<engine::StoreSimulator> store;
  const DesktopStoreSetting& settings = BridgeServices::Instance().DesktopStore();
  engine::StoreConfig config;
  for (const auto& p : settings.Products) config.products.push_back({p.id, p.title, p.priceText, p.price, p.currency});
  config.privateKeyPem = settings.PrivateKey;
  config.pendingFile = std::filesystem::temp_directory_path() / "veridane-gallery-no-pending.json";
  // SetStore has to follow at once: on a repeated call this assignment frees the earlier
  // simulator, whose address IAPManager still holds until then.
  store = std::make_unique<engine::StoreSimulator>(config);
  IAPManager& iap = IAPManager::Instance();
  iap.SetStore(store.get());
  std::vector<std::string> ids;
  // Product ids are the AOS_ID in decimal text, the same form ReqPurchase and GetPurchasedCount
  // build from an integer.
  for (const SHOP_DATA& row : DataManager::Instance().GetShopDataList()) ids.push_back(std::to_string(row.AOS_ID));
  iap.InitProductIds(ids);
  // Runs again with each shop sample, yet the receipt is counted once, since AddReceipt ignores a
  // transaction it already has for that product.
  iap.AddReceipt("3301", "DS.gallery", kNow - 3 * kDay);
}

void SamplePlayer() {
  DataManager& data = DataManager::Instance();
  data.SetServerData(R"({"DT": 1800000000000})");
  // The three mails are dated one, two and three days before kNow. The first two have no
  // OBTAIN_DT, so their rewards count as uncollected; the second also expires 36,000,000 ms, or
  // ten hours, after kNow. The third has been opened and collected. Each map key repeats the
  // MAIL_ID inside its entry.
  data.SetUserData(R"({
    "LOBBY_CHAR_INDEX": 1, "NICK": "Noa", "ITEM": {"1000": 12, "1001": 3, "2000": 540},
    "ROUND": {"MAIN_INDEX": 5}, "CHARACTER": {"1": 1},
    "MAIL": {
      "1799913600000": {"MAIL_ID": 1799913600000, "TYPE": 1, "TITLE": "Your purchase: Pouch of Clovers",
                        "MESSAGE": "Thank you for your support.", "STDT": 1799913600000,
                        "REWARD": [{"INDEX": 2000, "QTY": 500}, {"INDEX": 1000, "QTY": 5}]},
      "1799827200000": {"MAIL_ID": 1799827200000, "TYPE": 2, "TITLE": "Festival keys",
                        "MESSAGE": "A gift for the harbour festival. Collect it before it ends.",
                        "STDT": 1799827200000, "EDDT": 1800036000000, "REWARD": [{"INDEX": 1000, "QTY": 3}]},
      "1799740800000": {"MAIL_ID": 1799740800000, "TYPE": 0, "TITLE": "Welcome to Gull Island",
                        "MESSAGE": "A few keys to start your investigation.", "STDT": 1799740800000,
                        "OPEN_DT": 1799750000000, "OBTAIN_DT": 1799750000000,
                        "REWARD": [{"INDEX": 1000, "QTY": 3}]}
    }})");
}

// The content comes first because a failure there must end the sample before the player and the
// pool are touched. It runs anew for each fill, so no sample depends on another having been shown
// before it.
bool Ready() {
  if (!DemoContent()) return false;
  SamplePlayer();
  PoolManager::Instance().Initialization(kTAG::UIRoot);
  return true;
}

// Searches by the table's INDEX, not by the store's AOS_ID. Gives null when no row matches, which
// the slot samples check before Setup.
const SHOP_DATA* ShopRow(int index) {
  for (const SHOP_DATA& row : DataManager::Instance().GetShopDataList()) {
    if (row.INDEX == index) return &row;
  }
  return nullptr;
}

}  // namespace

void AddEconomyGallerySamples(
    const std::function<void(std::string path, std::function<void(engine::SceneObject&)> fill)>& add) {
  // The fills capture nothing, so `add` may keep them and run them later, in whatever order the
  // screens are opened.
  add(std::string(Constants::kPREFAB_UI_SHOP), [](engine::SceneObject& root) {
    if (!Ready()) return;
    StoreWithPrices();
    if (auto* shop = root.GetComponent<UIShop>()) {
      shop->Initialization();
      shop->Notify(UIShop::kNOTIFY::ShowPackageTab);
    }
  });
  add(std::string(Constants::kPREFAB_UI_SHOP_ITEM_SLOT), [](engine::SceneObject& root) {
    if (!Ready()) return;
    StoreWithPrices();
    const SHOP_DATA* row = ShopRow(3202);
    if (auto* slot = root.GetComponent<UIShopItemSlot>(); slot != nullptr && row != nullptr) slot->Setup(*row, {});
  });
  add(std::string(Constants::kPREFAB_UI_SHOP_PACKAGE_SLOT), [](engine::SceneObject& root) {
    if (!Ready()) return;
    StoreWithPrices();
    // The number matches the product id of the receipt StoreWithPrices records, so this slot shows
    // a package with a purchase behind it.
    const SHOP_DATA* row = ShopRow(3301);
    if (auto* slot = root.GetComponent<UIShopPackageSlot>(); slot != nullptr && row != nullptr) slot->Setup(*row, {});
  });
  add(std::string(Constants::kPREFAB_UI_MAIL), [](engine::SceneObject& root) {
    if (!Ready()) return;
    if (auto* mail = root.GetComponent<UIMail>()) {
      mail->Initialization();
      // The clean-up request has no backend here; the box shows what it would open on.
      if (engine::Transform* window = root.transform().Find("Window")) window->gameObject().SetActive(true);
      mail->UpdateMailList();
    }
  });
  add(std::string(Constants::kPREFAB_UI_ITEM_POPUP), [](engine::SceneObject& root) {
    if (!Ready()) return;
    // As a bad ending offers its way back: the hearts it costs, from the value table.
    if (auto* popup = root.GetComponent<UIItemPopup>()) {
      const int hearts = DataManager::Instance().GetValue(Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING);
      popup->UpdateUI(kTextUseHeart, kTextAmount, Constants::kITEM_HEART, hearts,
                      [](UIItemPopup::kRESULT) {});
    }
  });
  add(std::string(Constants::kPREFAB_UI_MAIL_POPUP), [](engine::SceneObject& root) {
    if (!Ready()) return;
    // The id looked up below is that of the first mail in SamplePlayer, and the two have to change
    // together. If it is not found, the popup is initialized but gets no detail.
    if (auto* popup = root.GetComponent<UIMailPopup>()) {
      popup->Initialization();
      // The purchase mail, its rewards still to collect.
      if (const MAIL_DATA* mail = DataManager::Instance().GetMailData(1'799'913'600'000))
        popup->UpdateUI(UIMailPopup::kSTATE::Detail, {*mail});
    }
  });
}

}  // namespace Vantor
