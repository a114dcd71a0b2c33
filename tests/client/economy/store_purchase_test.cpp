// Store purchases end to end over the demo content and the backend: the mail a purchase brings,
// cancel and decline, the pending transaction across restarts (granted exactly once), repeated
// deliveries, and the shop's sold-out rule moving a product behind the others.

#include <gtest/gtest.h>

#include "client/core/text_format.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/shop_rules.h"
#include "client/economy/ui_mail_popup.h"
#include "client/economy/ui_shop.h"
#include "client/economy/ui_shop_slot.h"
#include "tests/client/economy/economy_fixture.h"

namespace Vantor::testing {
namespace {

using engine::StoreDialogAnswer;

// Drives purchases from the store's dialog to the user's mail, and checks the shop's rules both on
// the screen and alone. Buy answers the dialog, the transaction goes to the server, the server
// turns it into a mail, and the confirmation then takes PendingCount back to 0. Calling StartStore
// again plays a restart, and its deliver and confirm flags stop that path before the server or
// before the confirmation. delivered_ and receipts_ keep what was handed over, so that a test can
// compare it or send it again.
class StorePurchaseTest : public EconomyTest {
 protected:
  void SignInAt(int mainIndex) {
    SignInWith(R"("ROUND": {"MAIN_INDEX": )" + std::to_string(mainIndex) + R"(}, "ITEM": {"1000": 5, "2000": 30})");
    StartStore();
    // Purchases need a store that is ready. A failed ASSERT here leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(ready_);
  }
  int Clovers() const { return dm().GetItemCount(Constants::kITEM_CLOVER); }
};

TEST_F(StorePurchaseTest, ABoughtProductArrivesAsAPurchaseMailShownInTheMailPopup) {
  SignInAt(1);
  ASSERT_TRUE(Buy(3305));
  // An ASSERT, because front() on the next line needs a mail to be there.
  ASSERT_EQ(MailCount(), 1);
  const MAIL_DATA& mail = dm().UserData().MAIL.front();
  EXPECT_EQ(mail.TYPE, kMAIL_TYPE::InApp);
  EXPECT_EQ(mail.TRANSACTION_ID, delivered_.at(0));
  EXPECT_EQ(Clovers(), 30) << "nothing is granted before the mail is collected";
  auto* popup = gm().GetObject<UIMailPopup>();
  // The test never pushes this popup; the arriving purchase opened it, already on the mail's
  // detail.
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), UIMailPopup::kSTATE::Detail);
  // The map goes from item code to amount. Collecting its 500 clovers turns the balance of 30 into
  // the 530 checked below.
  EXPECT_EQ(popup->Rewards(), (MailRules::RewardMap{{2000, 500}, {1000, 5}}));
  EXPECT_EQ(IAPManager::Instance().GetPurchasedCount(3305), 1);
  EXPECT_EQ(store_->PendingCount(), 0U) << "confirmed once the server had it";

  popup->OnBtnConfirm();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Clovers(), 530);
  EXPECT_FALSE(popup->IsAttachShown());
  EXPECT_EQ(Records(), FreshRecords());
}

TEST_F(StorePurchaseTest, CancelledOrDeclinedPurchasesGrantNothingAndLeaveNothingPending) {
  SignInAt(1);
  // Both answers run in one session, so the second purchase also shows that the first left nothing
  // behind to block it.
  for (const StoreDialogAnswer answer : {StoreDialogAnswer::Cancel, StoreDialogAnswer::Decline}) {
    ASSERT_TRUE(Buy(3201, answer));
    EXPECT_EQ(MailCount(), 0);
    EXPECT_EQ(store_->PendingCount(), 0U);
    EXPECT_FALSE(RequestInFlight()) << "the wait indicator let go";
  }
  EXPECT_TRUE(delivered_.empty());
}

TEST_F(StorePurchaseTest, APurchaseTheServerNeverGotIsGrantedOnceAtTheNextStarts) {
  SignInAt(1);
  // The sale completes and is recorded in delivered_, but it isn't passed to the server: no mail
  // arrives and the transaction stays pending.
  StartStore(/*deliver=*/false);
  ASSERT_TRUE(Buy(3202));
  EXPECT_EQ(MailCount(), 0);
  ASSERT_EQ(store_->PendingCount(), 1U);
  const std::string transaction = delivered_.at(0);

  StartStore();  // the next start hands it over again
  ASSERT_TRUE(Settle());
  ASSERT_EQ(MailCount(), 1);
  EXPECT_EQ(dm().UserData().MAIL.front().TRANSACTION_ID, transaction);
  EXPECT_EQ(store_->PendingCount(), 0U);

  StartStore();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MailCount(), 1) << "granted once";
  // One entry is from the sale and one from the second start. The third start adds none, because
  // nothing was pending any more.
  EXPECT_EQ(delivered_.size(), 2U);
  EXPECT_EQ(Records(), FreshRecords());
}

TEST_F(StorePurchaseTest, AStoppedConfirmationIsClosedAtTheNextStartWithoutASecondGrant) {
  SignInAt(1);
  // Here the server does get the purchase and writes the mail; only the confirmation to the store
  // is held back, so a mail and a pending transaction exist together.
  StartStore(/*deliver=*/true, /*confirm=*/false);
  ASSERT_TRUE(Buy(3202));
  ASSERT_EQ(MailCount(), 1);
  ASSERT_EQ(store_->PendingCount(), 1U);

  // The same transaction sent again is dropped by the server.
  const std::string transaction = delivered_.at(0);
  nm().OnPurchase("3202", transaction, receipts_.at(0), {});
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MailCount(), 1);

  // The get-all of the next start records it, so the store's re-delivery is only closed.
  StartStore();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MailCount(), 1);
  // Still the one entry from the sale: a transaction already on record isn't passed on again, yet
  // it is confirmed, which brings the pending count to 0.
  EXPECT_EQ(delivered_.size(), 1U);
  EXPECT_EQ(store_->PendingCount(), 0U);
  // Buying the limited product again now finds it sold out in the shop.
  EXPECT_EQ(IAPManager::Instance().GetPurchasedCount(3202), 1);
}

TEST_F(StorePurchaseTest, TheShopListsOnSaleRowsAndMovesALimitedProductBehindOnceSoldOut) {
  SignInAt(4);  // inside the special package's window
  auto* shop = gm().Push<UIShop>(Constants::kPREFAB_UI_SHOP);
  ASSERT_NE(shop, nullptr);
  Frames(2);
  EXPECT_EQ(shop->Tab(), UIShop::kTAB::Costume);
  shop->OnTouchPackageItem();
  std::vector<int> listed;
  // The codes are copied in the order shown, so the comparison checks the order of the slots as
  // well as which are listed.
  for (const UIBaseShopSlot* slot : shop->Slots()) listed.push_back(slot->Data()->INDEX);
  // 3303 and 3308 are not on sale yet at the test's clock, 3307 has ended, 3304 is inactive.
  EXPECT_EQ(listed, (std::vector<int>{3301, 3302, 3305}));
  // The pointer is used again after the purchase, so it relies on the shop updating this slot in
  // place and not building a new one.
  UIBaseShopSlot* starter = shop->Slots()[1];
  EXPECT_EQ(starter->gameObject().name(), "A_02");

  starter->OnBtn();
  ASSERT_TRUE(popup_->IsYesNoShown());
  EXPECT_EQ(popup_->Message(), Bundle(UIShop::kTEXT_BUY_QUESTION));
  popup_->OnBtnYes();
  ASSERT_TRUE(dialog_.Answer(StoreDialogAnswer::Buy));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shop->Selected(), starter->Data());
  EXPECT_TRUE(starter->IsSoldOut());
  // The letter is what moves the slot: a name with B sorts after those with A, while the number
  // from SORT_ORDER stays the same.
  EXPECT_EQ(starter->gameObject().name(), "B_02");
  // A sold-out package ignores the touch.
  starter->OnBtn();
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(static_cast<bool>(dialog_.pending));
}

TEST_F(StorePurchaseTest, TheStoreTabsFollowThePriceAndTheSocialPageRewardCountsOnce) {
  SignInAt(1);
  auto* shop = gm().Push<UIShop>(Constants::kPREFAB_UI_SHOP);
  ASSERT_NE(shop, nullptr);
  shop->OnTouchCashItem();
  UIShopItemSlot* handful = nullptr;
  UIShopItemSlot* twitter = nullptr;
  for (UIBaseShopSlot* slot : shop->Slots()) {
    // dynamic_cast gives null for another kind of slot, so the ASSERT after the loop catches both
    // a missing row and a wrong slot type.
    if (slot->Data()->INDEX == 3201) handful = dynamic_cast<UIShopItemSlot*>(slot);
    if (slot->Data()->INDEX == Constants::kSHOP_TWITTER) twitter = dynamic_cast<UIShopItemSlot*>(slot);
  }
  ASSERT_TRUE(handful && twitter);
  EXPECT_EQ(handful->Price(), "$0.99");
  EXPECT_EQ(handful->Description(), FormatText(Bundle(3003), {"100"}));
  EXPECT_EQ(twitter->Price(), "10");

  // Two visits of the page before the focus comes back grant once.
  twitter->OnBtn();
  twitter->OnBtn();
  // The reward is claimed when the focus comes back, not on the touch. The second return below has
  // no new visit before it and must add no mail.
  twitter->OnSocialFocus(true);
  ASSERT_TRUE(Settle());
  twitter->OnSocialFocus(true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(MailCount(), 1);
  EXPECT_EQ(IAPManager::Instance().GetPurchasedCount(Constants::kSHOP_TWITTER), 1);
  EXPECT_TRUE(twitter->IsSoldOut());
}

// ---- the sold-out rule on its own ----

class ShopRuleTest : public engine::testing::EngineTest {};

// Builds each row by copying another and changing the fields that matter, then asks the rule
// directly, with no backend or screen. The user owns item 3103 and character 3, which decide the
// cases where nothing has been bought.
TEST_F(ShopRuleTest, SoldOutFollowsTheLimitTheRemoveAdsItemAndBoughtCharacters) {
  SHOP_DATA limited;
  limited.INDEX = limited.AOS_ID = 3302;
  limited.TAB = ShopRules::kTAB_PACKAGE;
  limited.MAX_PURCHASE = 1;
  limited.SORT_ORDER = 2;
  limited.ITEM = {{2000, 150}};
  SHOP_DATA removeAds = limited;
  removeAds.INDEX = removeAds.AOS_ID = 3206;
  // The limit of 5 is far from reached with 0 bought, so only the owned item can make this row
  // sold out.
  removeAds.MAX_PURCHASE = 5;
  removeAds.ITEM = {{Constants::kITEM_REMOVE_AD, 1}};
  SHOP_DATA pack = limited;
  pack.INDEX = pack.AOS_ID = 3403;
  pack.TAB = ShopRules::kTAB_COSTUME;
  // A limit of 0 must not count as reached: with 0 bought, the item-slot case below expects the
  // pack to be on sale still.
  pack.MAX_PURCHASE = 0;
  pack.ITEM = {{3, 1}, {6300, 1}};
  // The contents are the same as the pack's, character 3 included, so only the product code can
  // explain the different result.
  SHOP_DATA allInOne = pack;
  allInOne.INDEX = allInOne.AOS_ID = Constants::kALL_IN_ONE_PACKAGE_PID;

  DataManager& dm = DataManager::Instance();
  ASSERT_TRUE(dm.SetUserData(R"({"ITEM": {"3103": 1}, "CHARACTER": {"3": 1}})"));
  // The rule takes the purchase count as a function, so fixed answers can replace the store's own
  // records.
  const auto none = [](int) { return 0; };
  const auto once = [](int) { return 1; };
  struct Case {
    const char* what;
    // A reference, so the rows above must outlive the table.
    const SHOP_DATA& row;
    std::function<int(int)> purchased;
    bool package;
    bool soldOut;
  };
  const Case cases[] = {
      {"under its limit", limited, none, false, false},
      {"at its limit", limited, once, false, true},
      {"remove-ads owned, whatever the count", removeAds, none, false, true},
      {"a costume pack with a bought character", pack, none, true, true},
      {"the same pack as an item slot", pack, none, false, false},
      {"the all-in-one package is exempt", allInOne, none, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShopRules::IsSoldOut(c.row, dm, c.purchased, c.package), c.soldOut) << c.what;
  // A SORT_ORDER of 2 is padded to two digits, which keeps names in numeric order: "02" sorts
  // before "10", where "2" would not.
  EXPECT_EQ(ShopRules::SlotName(limited, false), "A_02");
  EXPECT_EQ(ShopRules::SlotName(limited, true), "B_02");
}

}  // namespace
}  // namespace Vantor::testing
