// The whole launch, headless, through the embedded backend and the content the build packs: a
// fresh data folder reaches a signed-in guest with every bundle loaded, and the next launch signs
// in by itself as the same user and downloads nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "client/app/composition.h"
#include "client/content/bundle_manager.h"
#include "client/content/ui_valid_client.h"
#include "client/core/game_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/data/data_manager.h"
#include "client/net/firebase_manager.h"
#include "client/net/local_data_recovery.h"
#include "client/net/test_account_dialog.h"
#include "client/net/ui_title.h"
#include "platform/app/disposers.h"
#include "platform/storage/folders.h"
#include "platform/templates/templates.h"
#include "server/embedded.h"
#include "tests/support/engine_test.h"

namespace Vantor::testing {
namespace {

namespace fs = std::filesystem;

// Runs launches one after another in one process over one data folder. FramesUntil keeps the game
// going until a condition such as SignedIn holds, PopupSaying waits for a given message, and the
// tests press the buttons as the player would.
class LaunchTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SetEmbeddedBackendFactory(backend::MakeEmbeddedBackend);
    // Empty settings name no backend address, which selects the embedded backend made by the
    // factory above.
    FirebaseManager::SetBackendSettings({});
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::SetEmbeddedBackendFactory(nullptr);
  }
  static GameManager& gm() { return GameManager::Instance(); }

  // Stands in for a restart: what the last run left is disposed and the scene emptied before the
  // game is composed again. The data folder is not touched, so the next launch finds the saved
  // account. A failed ASSERT in here returns from Launch alone, and the calling test goes on.
  void Launch() {
    engine::Disposers::DisposeAll();
    scene().Clear();
    veridane::ComposeGame();
    ASSERT_NE(engine::Templates::Instantiate("Scenes/Main"), nullptr);
  }
  // Frames with a short real pause each, as the backend answers in real time.
  template <class F>
  bool FramesUntil(F done, double seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      Frames(1);
      // Noted on each frame, since the dialog could open and close before `done` holds. The second
      // launch reads it to show that the dialog was not offered.
      if (gm().HasKey<UITestAccount>()) sawDialog_ = true;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Asked once more after the loop, so a condition met in the last frame counts even if the time
    // is up.
    return done();
  }
  // Both are needed: the user's data has arrived and the title screen has gone.
  bool SignedIn() { return DataManager::Instance().HasUserData() && !gm().HasKey<UITitle>(); }
  // Maps each cached file's path to its size, so that comparing two maps shows files added,
  // removed or resized. The error_code form of the iterator gives an empty map, not an exception,
  // when there is no cache folder.
  static std::map<std::string, std::uintmax_t> CacheFiles() {
    std::map<std::string, std::uintmax_t> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(engine::Folders::cache(), ec))
      if (e.is_regular_file(ec)) files[e.path().string()] = e.file_size(ec);
    return files;
  }

  // Signs in a new guest on a fresh data folder; returns its user id.
  std::string FirstStartAsGuest() {
    Launch();
    EXPECT_TRUE(FramesUntil([&] { return gm().HasKey<UITestAccount>(); }));
    if (auto* dialog = gm().GetObject<UITestAccount>()) dialog->OnBtnClose();
    UITitle* title = gm().GetObject<UITitle>();
    EXPECT_NE(title, nullptr);
    if (title == nullptr) return {};
    EXPECT_TRUE(FramesUntil([&] { return title->ButtonsShown(); }));
    title->OnBtnGuest();
    // The guest button asks for a Yes first, and its popup is expected at once, with no frame in
    // between.
    gm().GetObject<UIBasePopup>()->OnBtnYes();
    EXPECT_TRUE(FramesUntil([&] { return SignedIn(); }));
    return FirebaseManager::Instance().GetUUID();
  }
  // Ends the run (the embedded backend stops and keeps its copy), then damages its data file.
  static void QuitAndDamageTheSavedData() {
    // This has to come first: once the backend has stopped, it cannot write its own data over the
    // damage.
    engine::Disposers::DisposeAll();
    std::ofstream(engine::Folders::persistentData() / "backend" / "backend.db", std::ios::trunc) << "garbage";
  }
  UIBasePopup* PopupSaying(int code) {
    UIBasePopup* popup = nullptr;
    const std::string text = UIBasePopup::GetText(code, false);
    // Only the text before the first '{' is compared, because the shown message has its
    // placeholders filled in. A text without a brace is compared whole, as find then gives npos
    // and substr takes everything.
    const std::string start = text.substr(0, text.find('{'));
    FramesUntil([&] {
      // Fetched again on each frame, as the popup may not exist yet. One that is inactive does not
      // count, even if it still holds the wanted text.
      popup = gm().GetObject<UIBasePopup>();
      return popup != nullptr && popup->gameObject().activeSelf() && popup->Message().rfind(start, 0) == 0;
    });
    EXPECT_TRUE(popup != nullptr && popup->Message().rfind(start, 0) == 0)
        << "wanted " << code << ", shown: " << (popup != nullptr ? popup->Message() : "");
    // This is null if no popup was there at the end of the wait, so callers check it before
    // pressing a button.
    return popup;
  }

  bool sawDialog_ = false;
};

TEST_F(LaunchTest, FreshDataFolderReachesASignedInGuestAndTheNextLaunchSignsInByItself) {
  // The launch needs the packed content, so without it the test is skipped and not failed.
  if (!fs::exists(engine::Folders::builtinFiles() / "BundleData.json")) GTEST_SKIP() << "the demo is not packed";
  Launch();
  // First start: validation, then the Google dialog offered by itself; the player picks a guest.
  ASSERT_TRUE(FramesUntil([&] { return gm().HasKey<UITestAccount>(); }));
  // The bundle version has to be known by the time the dialog opens, as validation comes before
  // it.
  EXPECT_GT(DataManager::Instance().ConfigData().BUNDLE_VERSION, 0);
  gm().GetObject<UITestAccount>()->OnBtnClose();
  UITitle* title = gm().GetObject<UITitle>();
  ASSERT_NE(title, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return title->ButtonsShown(); }));
  title->OnBtnGuest();
  gm().GetObject<UIBasePopup>()->OnBtnYes();
  ASSERT_TRUE(FramesUntil([&] { return SignedIn(); }));
  const std::string uid = FirebaseManager::Instance().GetUUID();
  EXPECT_FALSE(uid.empty());
  EXPECT_EQ(DataManager::Instance().ConfigData().LOGIN_TYPE, kLOGIN_TYPE::Guest);
  EXPECT_TRUE(Bundle::BundleManager::Instance().HasBundle(kBUNDLE::Scripts));
  const auto cached = CacheFiles();
  EXPECT_FALSE(cached.empty());

  // Second start with the same data folder.
  sawDialog_ = false;
  Launch();
  // No button is pressed in this launch, so signing in has to come from what the first one saved.
  ASSERT_TRUE(FramesUntil([&] { return SignedIn(); }));
  EXPECT_FALSE(sawDialog_);
  EXPECT_EQ(FirebaseManager::Instance().GetUUID(), uid);
  EXPECT_TRUE(Bundle::BundleManager::Instance().HasBundle(kBUNDLE::Scripts));
  EXPECT_EQ(CacheFiles(), cached) << "nothing was downloaded again";
}

TEST_F(LaunchTest, DamagedSavedDataIsNamedAndEitherRestoredFromItsCopyOrStartedOverAfterAWarning) {
  if (!fs::exists(engine::Folders::builtinFiles() / "BundleData.json"))
    GTEST_SKIP() << "the demo is not packed";
  // This id tells the two outcomes apart: the same one later means the data was restored, another
  // one means a new start.
  const std::string uid = FirstStartAsGuest();
  ASSERT_FALSE(uid.empty());

  QuitAndDamageTheSavedData();
  Launch();
  UIBasePopup* popup = PopupSaying(LocalDataRecovery::kTEXT_DAMAGED_WITH_COPY);
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(popup->Message().find("backend.db"), std::string::npos) << "the file is named";
  EXPECT_TRUE(popup->IsYesNoShown());
  popup->OnBtnYes();  // restore
  popup = PopupSaying(LocalDataRecovery::kTEXT_RESTORED);
  ASSERT_NE(popup, nullptr);
  popup->OnBtnConfirm();
  ASSERT_TRUE(FramesUntil([&] { return SignedIn(); }));
  EXPECT_EQ(FirebaseManager::Instance().GetUUID(), uid) << "the account came back with the copy";

  // The restored data is damaged in its turn; getting the same question again shows that a copy is
  // at hand after a restore too.
  QuitAndDamageTheSavedData();
  Launch();
  popup = PopupSaying(LocalDataRecovery::kTEXT_DAMAGED_WITH_COPY);
  ASSERT_NE(popup, nullptr);
  popup->OnBtnNo();  // start over: first the warning, whose No goes back to the question
  popup = PopupSaying(LocalDataRecovery::kTEXT_START_OVER_WARNING);
  ASSERT_NE(popup, nullptr);
  popup->OnBtnNo();
  popup = PopupSaying(LocalDataRecovery::kTEXT_DAMAGED_WITH_COPY);
  ASSERT_NE(popup, nullptr);
  popup->OnBtnNo();
  popup = PopupSaying(LocalDataRecovery::kTEXT_START_OVER_WARNING);
  ASSERT_NE(popup, nullptr);
  // Starting over takes No to the question and then this Yes to the warning.
  popup->OnBtnYes();
  // Either outcome ends the wait, because the dialog may be offered again and then has to be
  // closed. The guest button is not pressed this time, so the sign-in has to finish without it.
  ASSERT_TRUE(FramesUntil([&] { return SignedIn() || gm().HasKey<UITestAccount>(); }));
  if (auto* dialog = gm().GetObject<UITestAccount>()) dialog->OnBtnClose();
  EXPECT_TRUE(FramesUntil([&] { return SignedIn(); }));
  EXPECT_FALSE(FirebaseManager::Instance().GetUUID().empty());
  EXPECT_NE(FirebaseManager::Instance().GetUUID(), uid) << "a new account in a new database";
  // Starting over keeps the damaged file under this name beside the new database.
  EXPECT_TRUE(fs::exists(engine::Folders::persistentData() / "backend" / "backend.db.damaged"));
}

}  // namespace
}  // namespace Vantor::testing
