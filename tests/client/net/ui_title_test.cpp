/*
 * Drives the title screen through validation, sign-in and the hand-over to the lobby, and the
 * account transfer screen through linking, against a test backend. The fixture swaps the title
 * hooks for recorders that append to one list, so the order of the start-up steps is checked as a
 * list of strings that ends in "store". Sign-ins take several frames, so tests run frames until a
 * condition holds before they look at results. Facebook, Google and Twitter sign-ins may open a
 * test account dialog, which a test answers by choosing an account or closing it.
 */
#include "client/net/ui_title.h"

#include <gtest/gtest.h>

#include "client/core/pool_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/net/firebase_manager.h"
#include "client/net/test_account_dialog.h"
#include "client/net/title_hooks.h"
#include "client/net/ui_transfer_account.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor::testing {
namespace {

class UITitleTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The hooks are shared state reached by reference, so a copy is taken before they change and
    // TearDown puts it back. Without that, lambdas holding this fixture's pointer would outlive
    // it.
    saved_ = GetTitleHooks();
    StartBackend();
    UseDemoTables();
    FirebaseManager::Instance().Initialization();
    auto& hooks = GetTitleHooks();
    // Resetting everything first means a hook that is not assigned below holds its default value,
    // not whatever was there before the test.
    hooks = {};
    hooks.pushValidClient = [this] { calls_.push_back("validation"); };
    hooks.initPushManager = [this] { calls_.push_back("push"); };
    hooks.initAds = [this] { calls_.push_back("ads"); };
    hooks.initStoryDirector = [this] { calls_.push_back("story"); };
    hooks.initEpisodes = [this] { calls_.push_back("episodes"); };
    hooks.initAnalytics = [this](const std::string& uuid) { calls_.push_back("analytics " + uuid); };
    hooks.initAchievements = [this](const std::vector<std::string>& names, const std::vector<std::string>&) {
      calls_.push_back("achievements " + std::string(names.empty() ? "" : names.front()));
    };
    // The ready callback is kept instead of called, so the test decides when the store has
    // finished.
    hooks.initStore = [this](const std::vector<std::string>&, std::function<void()> ready) {
      calls_.push_back("store");
      storeReady_ = std::move(ready);
    };
    hooks.pushLobby = [this] { ++lobbies_; };
    // Pushed last, so the recorders are already in place for anything the screen does on its way
    // up.
    title_ = gm().Push<UITitle>(Constants::kPREFAB_UI_TITLE);
    ASSERT_NE(title_, nullptr);
  }
  void TearDown() override {
    GetTitleHooks() = saved_;
    NetTest::TearDown();
  }
  // Looked up afresh on each call and null while no dialog is open, so tests assert on it before
  // using it where a dialog must appear.
  UITestAccount* Dialog() { return gm().GetObject<UITestAccount>(); }
  // The store is the last start-up step recorded, so its entry marks a finished sign-in. Clear the
  // list before a second sign-in, or an old "store" would satisfy this at once.
  bool SignedIn() { return !calls_.empty() && calls_.back() == "store"; }

  TitleHooks saved_;
  std::vector<std::string> calls_;
  std::function<void()> storeReady_;
  int lobbies_ = 0;
  UITitle* title_ = nullptr;
};

TEST_F(UITitleTest, StoredLoginTypeSignsInAfterValidationAndTheLobbyWaitsForTheStore) {
  // A returning player whose last sign-in was through Facebook.
  std::optional<kAUTH_STATE> guest;
  // This creates the account whose id the analytics entry must carry further down.
  FirebaseManager::Instance().SignInGuest([&](kAUTH_STATE s) { guest = s; });
  ASSERT_TRUE(FramesUntil([&] { return guest.has_value(); }));
  const std::string uid = FirebaseManager::Instance().GetUUID();
  dm().SetAutoLogin(kLOGIN_TYPE::Facebook);

  title_->Notify(UITitle::kNOTIFY::CheckValidClient);
  EXPECT_EQ(calls_, std::vector<std::string>{"validation"});
  EXPECT_FALSE(title_->ButtonsShown());
  // Drops "validation" so that the list compared below holds just the steps of the sign-in.
  calls_.clear();

  title_->Notify(UITitle::kNOTIFY::ValidClient);
  EXPECT_FALSE(title_->ButtonsShown());
  ASSERT_TRUE(FramesUntil([&] { return SignedIn(); }));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_FALSE(title_->ButtonsShown());
  EXPECT_EQ(calls_, (std::vector<std::string>{"push", "ads", "story", "episodes", "analytics " + uid,
                                              "achievements " + std::string(EnumName(kACHIEVEMENT::MomentOfChoice_1)),
                                              "store"}));
  EXPECT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::Facebook);
  EXPECT_TRUE(FirebaseManager::Instance().IsPushSubscribed());

  Frames(5);
  EXPECT_EQ(lobbies_, 0) << "the lobby waits for the store";
  EXPECT_TRUE(gm().HasKey<UITitle>());
  storeReady_();
  // The second call checks that a store reporting ready twice still opens a single lobby.
  storeReady_();
  Frames(1);
  EXPECT_EQ(lobbies_, 1);
  EXPECT_FALSE(gm().HasKey<UITitle>());
}

TEST_F(UITitleTest, FirstStartOffersGoogleAndCancellingLeavesTheButtons) {
  title_->Notify(UITitle::kNOTIFY::ValidClient);
  ASSERT_NE(Dialog(), nullptr) << "the Google sign-in starts by itself";
  EXPECT_EQ(Dialog()->Provider(), kLOGIN_TYPE::Google);
  EXPECT_FALSE(title_->ButtonsShown());
  Dialog()->OnBtnClose();
  Frames(1);
  EXPECT_TRUE(title_->ButtonsShown());
  EXPECT_TRUE(calls_.empty());

  // The guest button asks first; yes signs in.
  title_->OnBtnGuest();
  // Nothing is signed in until the question is answered, so the popup's text is checked before yes
  // is pressed.
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40044, false));
  popup_->OnBtnYes();
  EXPECT_FALSE(title_->ButtonsShown());
  ASSERT_TRUE(FramesUntil([&] { return SignedIn(); }));
  EXPECT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::Guest);
}

TEST_F(UITitleTest, FailureShowsItsPopupCancelShowsTheButtonsAndBackAsksFirst) {
  title_->Notify(UITitle::kNOTIFY::CheckValidClient);
  title_->Notify(UITitle::kNOTIFY::SignInFailure);
  EXPECT_TRUE(title_->ButtonsShown());
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40005, false));
  EXPECT_TRUE(popup_->IsConfirmShown());
  popup_->OnBtnConfirm();
  EXPECT_FALSE(PopupShown());

  title_->OnBtnFacebook();
  EXPECT_FALSE(title_->ButtonsShown());
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->OnBtnClose();  // a cancel returns to the buttons without a message
  EXPECT_TRUE(title_->ButtonsShown());
  EXPECT_FALSE(PopupShown());
  Frames(1);

  // The back key asks before it quits.
  int quits = 0;
  // SetUp left this hook unset, so the test supplies its own counter.
  GetTitleHooks().quitApp = [&] { ++quits; };
  PressBack();
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40021, false));
  popup_->OnBtnNo();
  // No leaves the count at 0; the second press asks again, and yes brings it to 1.
  EXPECT_EQ(quits, 0);
  PressBack();
  popup_->OnBtnYes();
  EXPECT_EQ(quits, 1);
}

TEST_F(UITitleTest, LinkToAnAccountTakenByAnotherUserShowsAToastAndStays) {
  PoolManager::Instance().Initialization(kTAG::UIRoot);
  // A failed link reports through a toast, so the pool needs one before the link is tried.
  PoolManager::Instance().Create<UIToast>(Initialization::kTOAST, 1);
  SignInGuest();
  auto* transfer = gm().Push<UITransferAccount>(Constants::kPREFAB_UI_CONFIG_TRANSFER_ACCOUNT);
  ASSERT_NE(transfer, nullptr);
  transfer->OnBtnFacebook();
  // Both guests choose entry 2, which is what makes the second link collide with the first.
  Dialog()->Choose(2);
  ASSERT_TRUE(FramesUntil([&] { return !gm().HasKey<UITransferAccount>(); }));

  // Another guest on this device tries the same Facebook account.
  const std::string first = FirebaseManager::Instance().GetUUID();
  FirebaseManager::Instance().SignOut();
  nm().SignIn(kLOGIN_TYPE::Guest);
  ASSERT_TRUE(FramesUntil([&] {
    const std::string uid = FirebaseManager::Instance().GetUUID();
    return !uid.empty() && uid != first && dm().ConfigData().LOGIN_TYPE == kLOGIN_TYPE::Guest;
  }));
  Settle();
  transfer = gm().Push<UITransferAccount>(Constants::kPREFAB_UI_CONFIG_TRANSFER_ACCOUNT);
  transfer->OnBtnFacebook();
  Dialog()->Choose(2);
  UIToast* toast = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    toast = scene().FindObjectOfType<UIToast>();
    return toast != nullptr && toast->IsRootShown();
  }));
  EXPECT_EQ(toast->Text(), UIBasePopup::GetText(UITransferAccount::kTEXT_LINK_FAILURE, false));
  // A successful link closes this screen, as in the first half of the test, so its presence here
  // shows that the link was refused.
  EXPECT_TRUE(gm().HasKey<UITransferAccount>());
  EXPECT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::Guest);
}

TEST_F(UITitleTest, TransferLinksTheGuestKeepsItsIdAndStoresTheNewLoginType) {
  SignInGuest();
  const std::string uid = FirebaseManager::Instance().GetUUID();
  auto* transfer = gm().Push<UITransferAccount>(Constants::kPREFAB_UI_CONFIG_TRANSFER_ACCOUNT);
  ASSERT_NE(transfer, nullptr);

  transfer->OnBtnFacebook();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->OnBtnClose();
  Frames(1);
  EXPECT_TRUE(gm().HasKey<UITransferAccount>()) << "a cancel changes nothing";

  transfer->OnBtnTwitter();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->Choose(0);
  ASSERT_TRUE(FramesUntil([&] { return !gm().HasKey<UITransferAccount>(); }));
  // Linking adds a provider to the guest's account instead of switching accounts, so the id stays
  // the same while the stored login type changes.
  EXPECT_EQ(FirebaseManager::Instance().GetUUID(), uid);
  EXPECT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::Twitter);

  // The next start signs in through Twitter by itself, to the same account.
  FirebaseManager::Instance().SignOut();
  // Emptied so that SignedIn() waits for the sign-in started on the next line.
  calls_.clear();
  title_->Notify(UITitle::kNOTIFY::ValidClient);
  ASSERT_TRUE(FramesUntil([&] { return Dialog() != nullptr; }));
  EXPECT_EQ(Dialog()->Provider(), kLOGIN_TYPE::Twitter);
  // Entry 0 is the one linked above, so signing in with it must lead back to the same id.
  Dialog()->Choose(0);
  ASSERT_TRUE(FramesUntil([&] { return SignedIn(); }));
  EXPECT_EQ(FirebaseManager::Instance().GetUUID(), uid);
}

}  // namespace
}  // namespace Vantor::testing
