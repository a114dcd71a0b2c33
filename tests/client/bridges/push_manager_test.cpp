/*
 * Tests the reminders that are scheduled when the player leaves and cancelled on return.
 * AddLocalPush puts four reminders with fixed delays into the shared notification store, and a
 * fifth while an investigation is running; RemoveLocalPush and Initialization take them out again.
 * The time left in the investigation comes from a bridge hook, so a test sets it before
 * scheduling. Texts and nickname are in place before each test begins.
 */
#include "client/bridges/push_manager.h"

#include <chrono>
#include <vector>

#include "client/bridges/bridge_services.h"
#include "client/bridges/local_push_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/data/data_manager.h"
#include "platform/app/disposers.h"
#include "tests/client/bridges/bridge_fixture.h"
#include "tests/client/core/fake_bundles.h"

namespace Vantor::testing {
namespace {

// Whole seconds since the Unix epoch, the same scale as a reminder's fire_at.
std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

class PushManagerTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    ResourceManager::Instance().Initialization("Assets/", true);
    // 51034 to 51037 are the texts of the fixed reminders. 51038 to 51041 are the choices for the
    // investigation, with {0} standing for the nickname; the last one has it twice, so replacing
    // only the first would leave a trace.
    bundles_.Put<engine::TextAsset>("scripts", "Assets/Scripts/English/STRING_SERVER.json", R"([
      {"INDEX": 51034, "STRING": "Five days"}, {"INDEX": 51035, "STRING": "Ten days"},
      {"INDEX": 51036, "STRING": "Fifteen days"}, {"INDEX": 51037, "STRING": "Thirty days"},
      {"INDEX": 51038, "STRING": "{0}, the report is ready"}, {"INDEX": 51039, "STRING": "{0}, come and read it"},
      {"INDEX": 51040, "STRING": "{0}! Results are in"}, {"INDEX": 51041, "STRING": "Done, {0}; {0}"}])");
    ASSERT_TRUE(TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER",
                                                           ".json"));
    DataManager::Instance().UserData().NICK = "Mira";
    PushManager::Instance().Initialization();
  }
  void SetPush(bool on) {
    // A copy is changed and set back whole, so the other settings stay as they were.
    CONFIG_DATA config = DataManager::Instance().ConfigData();
    config.PUSH = on;
    DataManager::Instance().SetConfigData(config);
  }
  void SetInvestigation(double seconds) {
    // The seconds are captured by value because the hook is called after this function has
    // returned.
    BridgeHooks::Get().investigationRemainSeconds = [seconds] { return seconds; };
  }
  std::vector<engine::LocalNotification> Pending() {
    return BridgeServices::Instance().Notifications()->Pending();
  }

  FakeBundles bundles_;
};

TEST_F(PushManagerTest, LeavingSchedulesFourRemindersWithTheirTextsAndDelays) {
  // No time left means no running investigation, so only the four fixed reminders are due.
  SetInvestigation(0);
  PushManager::Instance().AddLocalPush();
  const auto list = Pending();
  ASSERT_EQ(list.size(), 4U);
  // The delays are 5, 10, 15 and 30 days of 86400 seconds; 5 * 86400 gives 432000.
  const struct {
    int id;
    const char* text;
    std::int64_t delay;
  } expected[] = {{4000, "Five days", 432000},
                  {4001, "Ten days", 864000},
                  {4002, "Fifteen days", 1296000},
                  {4003, "Thirty days", 2592000}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list[i].id, expected[i].id);
    EXPECT_EQ(list[i].title, "Veridane");
    EXPECT_EQ(list[i].text, expected[i].text);
    // Two seconds allow for the clock moving on between scheduling and this check.
    EXPECT_NEAR(static_cast<double>(list[i].fire_at - Now()), static_cast<double>(expected[i].delay), 2.0);
  }
}

TEST_F(PushManagerTest, ARunningInvestigationAddsAFifthWithTheNickname) {
  SetInvestigation(3600.9);
  // The text is chosen at random, so several seeds are tried; whichever is chosen must contain the
  // nickname and no leftover placeholder.
  for (unsigned seed = 0; seed < 8; ++seed) {
    PushManager::Instance().SetRandomSeed(seed);
    PushManager::Instance().AddLocalPush();
    const auto list = Pending();
    ASSERT_EQ(list.size(), 5U);
    const auto& investigation = list.back();
    EXPECT_EQ(investigation.id, 5000);
    EXPECT_NEAR(static_cast<double>(investigation.fire_at - Now()), 3600.0, 2.0);  // cut to whole seconds
    EXPECT_NE(investigation.text.find("Mira"), std::string::npos) << investigation.text;
    EXPECT_EQ(investigation.text.find("{0}"), std::string::npos) << investigation.text;
    // Empties the store again, so that each seed starts without reminders.
    PushManager::Instance().RemoveLocalPush();
  }
}

TEST_F(PushManagerTest, ATextWithoutThePlaceholderIsUsedUnchanged) {
  // Replaces the texts from SetUp under the same path. All four are alike, so the result does not
  // depend on the random choice.
  bundles_.Put<engine::TextAsset>("scripts", "Assets/Scripts/English/STRING_SERVER.json", R"([
      {"INDEX": 51038, "STRING": "Report ready"}, {"INDEX": 51039, "STRING": "Report ready"},
      {"INDEX": 51040, "STRING": "Report ready"}, {"INDEX": 51041, "STRING": "Report ready"}])");
  ASSERT_TRUE(
      TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json"));
  SetInvestigation(10);
  PushManager::Instance().AddLocalPush();
  const auto list = Pending();
  ASSERT_EQ(list.size(), 5U);
  EXPECT_EQ(list.back().text, "Report ready");
}

TEST_F(PushManagerTest, NothingIsScheduledWithPushOff) {
  SetPush(false);
  // An investigation is running, so the switch is shown to hold back the fifth reminder as well as
  // the fixed four.
  SetInvestigation(100);
  PushManager::Instance().AddLocalPush();
  EXPECT_TRUE(Pending().empty());
}

TEST_F(PushManagerTest, ReturningCancelsEveryReminderAndSignInClearsAnEarlierRunsOnes) {
  SetInvestigation(100);
  PushManager::Instance().AddLocalPush();
  // A reminder from another caller, with an id outside the manager's own. Four fixed, one for the
  // investigation and this one make six, and cancelling must leave this one alone.
  LocalPushManager::Instance().LocalPushSetting("Other", "kept", 7, 60);
  ASSERT_EQ(Pending().size(), 6U);
  PushManager::Instance().RemoveLocalPush();
  ASSERT_EQ(Pending().size(), 1U);
  EXPECT_EQ(Pending()[0].id, 7);

  // The reminders are kept in the data folder, so the next run's sign-in finds and cancels them.
  PushManager::Instance().AddLocalPush();
  // Disposing the singletons stands for the end of a run. What is still pending afterwards was
  // read back from the data folder.
  engine::Disposers::DisposeAll();
  MakeUIRoot();
  ASSERT_EQ(Pending().size(), 6U);
  PushManager::Instance().Initialization();
  EXPECT_EQ(Pending().size(), 1U);
}

}  // namespace
}  // namespace Vantor::testing
