/*
 * Drives sign-in, account linking, the start-up check and active-time reports, with a test account
 * dialog answering for the providers. FirebaseManagerTest starts the backend before it initializes
 * the manager; its SignIn and Link helpers start an attempt, pick a row of the dialog and run
 * frames until the callback has stored a result. ActiveUserTrackerTest adds a signed-in guest and
 * server data whose tracking flag it chooses. FirebaseUnconfiguredTest builds on NetTest directly,
 * because its case needs a backend that cannot be reached. The manager and the tracker are shared
 * instances, so the tests change account by signing out.
 */
#include "client/net/firebase_manager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "client/net/active_user_tracker.h"
#include "client/net/test_account_dialog.h"
#include "platform/app/frame_demand.h"
#include "platform/log/log.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor::testing {
namespace {

class FirebaseManagerTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    StartBackend();
    fm().Initialization();
  }
  static FirebaseManager& fm() { return FirebaseManager::Instance(); }
  UITestAccount* Dialog() { return gm().GetObject<UITestAccount>(); }

  // Starts the attempt and runs frames until its callback has stored a state. With a row given, it
  // waits for the dialog or for a result, so an attempt that ends without a dialog does not hang;
  // with -1 nothing is chosen. An attempt that never answers returns empty, which equals no state.
  std::optional<kAUTH_STATE> SignIn(kLOGIN_TYPE type, int chooseRow = -1) {
    std::optional<kAUTH_STATE> got;
    fm().SignIn(type, [&](kAUTH_STATE s) { got = s; });
    if (chooseRow >= 0) {
      EXPECT_TRUE(FramesUntil([&] { return Dialog() != nullptr || got.has_value(); }));
      if (Dialog() != nullptr) Dialog()->Choose(chooseRow);
    }
    EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
    return got;
  }
  std::optional<kLINK_STATE> Link(kLOGIN_TYPE type, int chooseRow) {
    std::optional<kLINK_STATE> got;
    auto done = [&](kLINK_STATE s) { got = s; };
    // One of these three providers must be given; another type starts nothing and fails on the
    // missing dialog. Unlike in SignIn, the dialog is expected as soon as the call returns, before
    // a frame runs.
    if (type == kLOGIN_TYPE::Twitter) fm().LinkWithTwitter(done);
    if (type == kLOGIN_TYPE::Facebook) fm().LinkWithFacebook(done);
    if (type == kLOGIN_TYPE::Google) fm().LinkWithGoogle(done);
    EXPECT_NE(Dialog(), nullptr);
    if (Dialog() != nullptr) Dialog()->Choose(chooseRow);
    EXPECT_TRUE(FramesUntil([&] { return got.has_value(); }));
    return got;
  }
  // A new run of the app: a new identity client over the same preference store.
  void Relaunch() {
    BackendConnection::Instance().Configure(*BackendConnection::Instance().Endpoints(),
                                            [this] { return client_s_.load(); });
  }
};

TEST_F(FirebaseManagerTest, ReturningPlayerSignsInWithAnyButtonWithoutADialog) {
  ASSERT_EQ(SignIn(kLOGIN_TYPE::Guest), kAUTH_STATE::Success);
  const std::string uid = fm().GetUUID();
  ASSERT_FALSE(uid.empty());

  for (kLOGIN_TYPE type : {kLOGIN_TYPE::Google, kLOGIN_TYPE::Facebook, kLOGIN_TYPE::Twitter, kLOGIN_TYPE::Guest}) {
    SCOPED_TRACE(EnumName(type));
    Relaunch();
    std::vector<bool> connects;
    const int id = FirebaseManager::AddOnConnect([&](bool busy) { connects.push_back(busy); });
    EXPECT_EQ(SignIn(type), kAUTH_STATE::Success);
    // Removed within the pass because the handler refers to this pass's own vector.
    FirebaseManager::RemoveOnConnect(id);
    EXPECT_EQ(Dialog(), nullptr) << "no provider dialog for a held account";
    EXPECT_TRUE(connects.empty());
    EXPECT_EQ(fm().GetUUID(), uid);
  }
}

TEST_F(FirebaseManagerTest, AStoredSignInThatCannotBeReloadedNowIsKeptAndOnlyAnAccountThatIsGoneIsReplaced) {
  ASSERT_EQ(SignIn(kLOGIN_TYPE::Guest), kAUTH_STATE::Success);
  const std::string uid = fm().GetUUID();

  // The backend's clock went back: it takes the held token for one from the future and refuses
  // the reload, though it would sign up a new guest at once.
  server_ms_ -= 3'600'000;
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Guest), kAUTH_STATE::Failure);
  EXPECT_EQ(fm().GetUUID(), uid) << "the stored sign-in is kept for another try";
  server_ms_ += 3'600'000;
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Guest), kAUTH_STATE::Success);
  EXPECT_EQ(fm().GetUUID(), uid) << "the next try signs in to the same account";

  // An account the backend no longer has is the one case for a new guest.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(config_.db.c_str(), &db), SQLITE_OK);
  // The backend uses this same file, so a lock it holds is waited for, up to five seconds, instead
  // of failing the delete at once.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* remove = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "DELETE FROM users WHERE uid = ?1", -1, &remove, nullptr), SQLITE_OK);
  sqlite3_bind_text(remove, 1, uid.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(remove), SQLITE_DONE);
  // The statement goes first: sqlite3_close refuses a connection that still has one open.
  sqlite3_finalize(remove);
  sqlite3_close(db);
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Guest), kAUTH_STATE::Success);
  EXPECT_FALSE(fm().GetUUID().empty());
  EXPECT_NE(fm().GetUUID(), uid);
}

TEST_F(FirebaseManagerTest, ProviderDialogSignsInAndClosingItCancels) {
  std::vector<bool> connects;
  const int id = FirebaseManager::AddOnConnect([&](bool busy) { connects.push_back(busy); });
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Facebook, 1), kAUTH_STATE::Success);
  EXPECT_EQ(connects, (std::vector<bool>{true, false}));
  EXPECT_EQ(fm().GetAuthInstance()->provider(), "facebook.com");
  const std::string facebookUid = fm().GetUUID();

  // The same test account on a fresh device finds the same account.
  fm().SignOut();
  // With the uid emptied by SignOut, the equal one found below has to come from the backend's own
  // record of the provider account.
  EXPECT_TRUE(fm().GetUUID().empty());
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Facebook, 1), kAUTH_STATE::Success);
  EXPECT_EQ(fm().GetUUID(), facebookUid);

  fm().SignOut();
  connects.clear();
  std::optional<kAUTH_STATE> got;
  fm().SignInWithTwitter([&](kAUTH_STATE s) { got = s; });
  ASSERT_TRUE(FramesUntil([&] { return Dialog() != nullptr; }));
  EXPECT_EQ(Dialog()->Provider(), kLOGIN_TYPE::Twitter);
  EXPECT_TRUE(connects.empty()) << "the dialog is the player's to answer, never under the wait indicator";
  Dialog()->OnBtnClose();
  // Checked without running a frame: Cancel comes from within the close itself, while the dialog's
  // removal is looked for two frames later.
  EXPECT_EQ(got, kAUTH_STATE::Cancel);
  EXPECT_TRUE(connects.empty());
  EXPECT_TRUE(fm().GetUUID().empty());
  FirebaseManager::RemoveOnConnect(id);
  Frames(2);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(FirebaseManagerTest, GoogleAndAppleSignInThroughTheirTokens) {
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Google, 0), kAUTH_STATE::Success);
  EXPECT_EQ(fm().GetAuthInstance()->provider(), "google.com");
  // Without signing out, the next button would return the held account and open no dialog, so
  // Apple would never be tried.
  fm().SignOut();
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Apple, 2), kAUTH_STATE::Success);
  EXPECT_EQ(fm().GetAuthInstance()->provider(), "apple.com");
  fm().SignOut();
  EXPECT_EQ(SignIn(kLOGIN_TYPE::GameCenter), kAUTH_STATE::Cancel) << "not offered here; the buttons come back";
}

TEST_F(FirebaseManagerTest, LinkingKeepsTheUserIdAndTheLinkedProviderSignsInToIt) {
  ASSERT_EQ(SignIn(kLOGIN_TYPE::Guest), kAUTH_STATE::Success);
  const std::string uid = fm().GetUUID();
  EXPECT_EQ(Link(kLOGIN_TYPE::Twitter, 2), kLINK_STATE::Success);
  EXPECT_EQ(fm().GetUUID(), uid);

  // Another device: the Twitter account reaches the same user.
  fm().SignOut();
  EXPECT_EQ(SignIn(kLOGIN_TYPE::Twitter, 2), kAUTH_STATE::Success);
  EXPECT_EQ(fm().GetUUID(), uid);

  // A second guest cannot take an account already linked elsewhere.
  fm().SignOut();
  ASSERT_EQ(SignIn(kLOGIN_TYPE::Guest), kAUTH_STATE::Success);
  EXPECT_NE(fm().GetUUID(), uid);
  EXPECT_EQ(Link(kLOGIN_TYPE::Twitter, 2), kLINK_STATE::Failure);

  std::optional<kLINK_STATE> got;
  fm().LinkWithFacebook([&](kLINK_STATE s) { got = s; });
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->OnBtnClose();
  EXPECT_EQ(got, kLINK_STATE::Cancel);
}

TEST_F(FirebaseManagerTest, GoogleTokenThatNeverArrivesFailsAfterTheLimit) {
  // The outer optional says whether the callback ran, the inner one whether it brought a token;
  // the expected end is an outer value holding an empty inner one.
  std::optional<std::optional<ProviderToken>> got;
  fm().StartTask(fm().RequestLoginGoogle([&](std::optional<ProviderToken> t) { got = std::move(t); }));
  // Half a second before the limit nothing may have come; one second more lands half a second past
  // it.
  RunSeconds(FirebaseManager::kGOOGLE_TOKEN_LIMIT - 0.5);
  EXPECT_FALSE(got.has_value());
  RunSeconds(1);
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->has_value());
}

TEST_F(FirebaseManagerTest, DependencyCheckAnswersOnTheNextFrameThenAtOnce) {
  std::vector<bool> answers;
  fm().CheckAndFixDependenciesAsync([&](bool ok) { answers.push_back(ok); });
  EXPECT_TRUE(answers.empty());
  Frames(1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(fm().InitState(), FirebaseManager::kINIT_STATE::Complete);
  // The first call has completed the check, so this one answers inside the call, with no frame
  // run.
  fm().CheckAndFixDependenciesAsync([&](bool ok) { answers.push_back(ok); });
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

class FirebaseUnconfiguredTest : public NetTest {};

TEST_F(FirebaseUnconfiguredTest, UnreachableBackendFailsTheCheckAndEverySignIn) {
  // No deployment is named and no embedded backend is linked into this program.
  FirebaseManager::SetBackendSettings({});
  auto& fm = FirebaseManager::Instance();
  const auto errors = engine::LogErrorCount();
  std::optional<bool> ok;
  // Uses up any demand left from before, so that the Wait below is met by the check's worker.
  engine::FrameDemand::Take();
  fm.CheckAndFixDependenciesAsync([&](bool r) { ok = r; });
  // The check's worker wakes a frame loop that sleeps until something happens.
  EXPECT_TRUE(engine::FrameDemand::Wait(20));
  ASSERT_TRUE(FramesUntil([&] { return ok.has_value(); }));
  EXPECT_FALSE(*ok);
  EXPECT_GT(engine::LogErrorCount(), errors);
  std::optional<kAUTH_STATE> got;
  // The check has already failed, so the sign-in answers within the call and needs no frame.
  fm.SignInWithFacebook([&](kAUTH_STATE s) { got = s; });
  EXPECT_EQ(got, kAUTH_STATE::Failure);
}

// ---- active-time reports ----

class ActiveUserTrackerTest : public FirebaseManagerTest {
 protected:
  void SetUp() override {
    FirebaseManagerTest::SetUp();
    SignInGuest();
  }
  void ServerData(bool tracking) {
    nlohmann::json j = {{"DT", 1'700'000'000'000LL}, {"ACTIVE_USER_TACKING", tracking}};
    ASSERT_TRUE(dm().SetServerData(j.dump()));
    gm().ClearTick();
  }
};

TEST_F(ActiveUserTrackerTest, ReportsOnlyOnceAMinuteHasPassedAndWhenAskedTo) {
  struct Case {
    bool tracking;
    std::int64_t since;
    bool reports;
  };
  // The minute is inclusive: 59,999 ms is too early and 60,000 reports. With tracking off even ten
  // minutes, 600,000 ms, gives no report.
  for (const Case c : {Case{true, 59'999, false}, Case{true, 60'000, true}, Case{false, 600'000, false}}) {
    SCOPED_TRACE(c.since);
    ServerData(c.tracking);
    auto& tracker = ActiveUserTracker::Instance();
    const std::int64_t now = ActiveUserTracker::Now();
    dm().UserData().ACTIVE_DT = now - c.since;
    tracker.Check();
    EXPECT_EQ(tracker.IsReporting(), c.reports);
    if (!c.reports) continue;
    tracker.Check();  // one report at a time
    ASSERT_TRUE(FramesUntil([&] { return !tracker.IsReporting(); }));
    // The mark is the time of the check, not of the answer: frames have run since now was read.
    EXPECT_EQ(dm().UserData().ACTIVE_DT, now);
  }
}

TEST_F(ActiveUserTrackerTest, FailedReportClearsTheMarkAndTriesAgainLater) {
  ServerData(true);
  auto& tracker = ActiveUserTracker::Instance();
  service_.reset();  // the backend is gone
  // Zero makes a report long overdue, and a failed one must leave the mark at zero so that the
  // next check is due at once.
  dm().UserData().ACTIVE_DT = 0;
  tracker.Check();
  ASSERT_TRUE(tracker.IsReporting());
  ASSERT_TRUE(FramesUntil([&] { return !tracker.IsReporting(); }, 10));
  EXPECT_EQ(dm().UserData().ACTIVE_DT, 0);
  tracker.Check();  // a later check tries again
  EXPECT_TRUE(tracker.IsReporting());
}

}  // namespace
}  // namespace Vantor::testing
