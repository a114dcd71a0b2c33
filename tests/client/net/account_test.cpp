// Get-all's answers and sign-out, against the real backend.

#include "server/store.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor {
namespace {

// Checks what a get-all does for flagged, refused and unreachable sign-ins, and what sign-out
// clears. The backend is started in SetUp, and requests are followed by Settle before the popup
// and the user data are read. The title hook only counts its calls, so a sign-out can be seen
// without opening a title screen.
class AccountTest : public testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    StartBackend();
    nm().Hooks().pushTitle = [this] { ++titles; };
  }
  int titles = 0;
};

TEST_F(AccountTest, AFlaggedAccountsGetAllShowsTheAbusePopupAndLoadsNothing) {
  SignInGuest();
  // Taken before the flag is set, so an unchanged DT later proves that the refused answer replaced
  // nothing.
  const std::int64_t stamp = dm().UserData().DT;
  service_->store().Transact([](backend::Transaction& t) {
    t.SetFlagged(BackendConnection::Instance().GetUUID(), true);
    return true;
  });
  nm().ReqGetAll(kAUTH_STATE::Success);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(),
            UIBasePopup::GetText(40022, false) + "\n" + UIBasePopup::GetText(40023, false));
  EXPECT_EQ(dm().UserData().DT, stamp) << "the old records stay";
  EXPECT_EQ(dm().UserData().ErrorCode, 1001);
}

TEST_F(AccountTest, AFailedOrRefusedSignInLoadsNoUserData) {
  nm().ReqGetAll(kAUTH_STATE::CallGameCenter);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40064, false));
  popup_->OnBtnConfirm();

  nm().ReqGetAll(kAUTH_STATE::Success);  // nobody is signed in: nothing is asked
  EXPECT_FALSE(progress_->gameObject().activeSelf());

  bool signedUp = false;
  // Signs up with the identity service alone, without a get-all. The request below then has a user
  // to ask for but finds the backend stopped.
  BackendConnection::Instance().Identity()->SignUpAnonymously(
      [&](engine::IdentityOutcome) { signedUp = true; });
  ASSERT_TRUE(FramesUntil([&] { return signedUp; }));
  service_->Stop();
  nm().ReqGetAll(kAUTH_STATE::Success);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(dm().HasUserData());
  EXPECT_FALSE(PopupShown());
}

TEST_F(AccountTest, SignOutWithoutAStoredLoginDoesNothing) {
  nm().SignOut();
  Frames(2);
  EXPECT_EQ(titles, 0);
  // The popup from the fixture is still found, so the screens were not cleared either.
  EXPECT_EQ(gm().GetObject<UIBasePopup>(), popup_);

  SignInGuest();
  ASSERT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::Guest);
  nm().SignOut();
  Frames(2);
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(dm().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::None);
  EXPECT_TRUE(BackendConnection::Instance().GetUUID().empty());
}

}  // namespace
}  // namespace Vantor
