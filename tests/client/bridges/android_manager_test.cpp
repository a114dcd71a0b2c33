/*
 * Tests the facade to the Android activity: installed apps, method calls that are answered later,
 * quitting and reminders. A call made before Initialization gets a failure value at once. After
 * it, the answer comes back as a native message addressed by name and goes to the callback left
 * waiting for that kind of answer.
 */
#include "client/bridges/android_manager.h"

#include <optional>

#include "client/bridges/bridge_services.h"
#include "client/bridges/cross_promotion_manager.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

class AndroidManagerTest : public BridgeTest {};

TEST_F(AndroidManagerTest, InstalledAppsComeFromTheSettingsList) {
  auto& android = AndroidManager::Instance();
  android.Initialization();
  EXPECT_TRUE(android.IsInstalled("com.instagram.android"));
  EXPECT_FALSE(android.IsInstalled("com.facebook.katana"));
  EXPECT_FALSE(android.IsInstalled(""));

  auto& promotion = Ad::CrossPromotionManager::Instance();
  promotion.m_List = {BASE_AD_DATA{}, BASE_AD_DATA{}};
  promotion.m_List[0].AOS_SCHEME = "com.instagram.android";
  promotion.m_List[1].AOS_SCHEME = "org.example.other";
  // Only the first of the two schemes is in the fixture's list of installed packages, so one
  // install is found.
  EXPECT_EQ(promotion.TrackInstalls().size(), 1U);
}

TEST_F(AndroidManagerTest, CallsWaitingForAnAnswerFailAtOnceOrTakeTheActivitysAnswer) {
  auto& android = AndroidManager::Instance();
  std::optional<bool> yes;
  std::optional<std::string> text;
  android.CallMethod("noSuchMethod", AndroidManager::BoolCallback([&](bool r) { yes = r; }));
  android.CallMethod("noSuchMethod", "x",
                     AndroidManager::StringCallback([&](const std::string& r) { text = r; }));
  EXPECT_EQ(yes, false);  // no activity yet
  EXPECT_EQ(text, "");

  android.Initialization();
  // Emptied so that the check for a waiting call cannot be met by the answers from before the
  // start.
  yes.reset();
  text.reset();
  // The boolean and the string callback wait at the same time, and each is answered by its own
  // message below.
  android.CallMethod("InitFacebook", AndroidManager::BoolCallback([&](bool r) { yes = r; }));
  android.CallMethod("InitFacebook", AndroidManager::StringCallback([&](const std::string& r) { text = r; }));
  EXPECT_FALSE(yes.has_value());  // waits for the answer by name
  // Answers travel as text, so the string "true" has to become the boolean.
  EXPECT_TRUE(SendNativeMessage("Vantor::AndroidManager", "ReceiveBooleanCallback", "true"));
  EXPECT_TRUE(SendNativeMessage("Vantor::AndroidManager", "ReceiveStringCallback", "answer"));
  EXPECT_EQ(yes, true);
  EXPECT_EQ(text, "answer");
  // The message above used up the callback, so a second answer has nowhere to go.
  yes.reset();
  android.ReceiveBooleanCallback("true");  // nothing pending: dropped
  EXPECT_FALSE(yes.has_value());
}

TEST_F(AndroidManagerTest, QuitEndsTheApp) {
  AndroidManager::Instance().Initialization();
  AndroidManager::Instance().Quit();
  EXPECT_TRUE(app().quitRequested());
}

TEST_F(AndroidManagerTest, TheActivitysOwnRemindersUseTheSharedStore) {
  auto& android = AndroidManager::Instance();
  android.Initialization();
  android.RegistLocalPush(42, "Title", "Text", 600);
  const auto n = BridgeServices::Instance().Notifications()->Find(42);
  // The optional must hold a reminder before its text is read.
  ASSERT_TRUE(n.has_value());
  EXPECT_EQ(n->text, "Text");
  android.UnregistLocalPush(42);
  EXPECT_FALSE(BridgeServices::Instance().Notifications()->Find(42).has_value());
}

}  // namespace
}  // namespace Vantor::testing
