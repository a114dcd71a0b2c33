// The data manager on the real core layer: tables through the resource manager, the shortage
// popup, level-up toasts, the display language and the stored settings.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/core/initialization.h"
#include "client/core/localization_settings.h"
#include "client/core/pool_manager.h"
#include "client/core/preference_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

// Uses the real resource, text, pool and preference managers with fake bundles beneath them, so
// these tests cover the wiring that the recorded hooks of DataTest replace.
class DataManagerCoreTest : public testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeUIRoot();
    ResourceManager::Instance().Initialization("Assets/", true);
    // The texts must be in the bundle before the load below reads them. 51016 is the shortage
    // message, 50026 the level-up line, and 3 the name that fills its placeholder.
    bundles.Put<engine::TextAsset>("scripts", "Assets/Scripts/English/STRING_SERVER.json",
                                   R"([{"INDEX": 51016, "STRING": "Not enough keys."},
                                       {"INDEX": 50026, "STRING": "You feel closer to {0}."},
                                       {"INDEX": 3, "STRING": "Myeonghwi"}])");
    ASSERT_TRUE(TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER",
                                                           ".json"));
  }
  static DataManager& dm() { return DataManager::Instance(); }
  void PutTable(const std::string& name, const std::string& text) {
    bundles.Put<engine::TextAsset>("scripts", "Assets/Scripts/" + name + ".json", text);
  }
  testing::FakeBundles bundles;
};

// Initialization reports false when one table is missing, yet the tables it could read stay
// usable: the value 12 and the top intimacy of 19 are there before SHOP exists. A second call
// after adding SHOP succeeds.
TEST_F(DataManagerCoreTest, TablesComeFromTheScriptsBundle) {
  PutTable("VALUE", R"([{"INDEX": 100, "VALUE": 12}])");
  PutTable("EVIDENCE", "[]");
  PutTable("INTIMACY", R"([{"LV": 1, "MIN": 0, "MAX": 19}])");
  PutTable("CHAR_CLOTH", "[]");
  EXPECT_FALSE(dm().Initialization()) << "SHOP is not in the bundle";
  EXPECT_EQ(dm().GetValue(100), 12);
  EXPECT_EQ(dm().GetMaxIntimacyExp(), 19);
  PutTable("SHOP", R"([{"INDEX": 3301}])");
  EXPECT_TRUE(dm().Initialization());
  EXPECT_EQ(dm().GetShopDataList().size(), 1u);
}

// The user owns 2 keys and 3 are asked for. The popup must already be pushed, because the shortage
// reuses that instance. No closes it without touching the shop; Yes runs the shop hook.
TEST_F(DataManagerCoreTest, AShortageOpensTheGenericPopupWithTheShopOffer) {
  auto* popup = gm().Push<UIBasePopup>(Initialization::kPOPUP);
  ASSERT_NE(popup, nullptr);
  int shop = 0;
  // Replaces the hook with a counter, so the Yes button can be checked without a shop screen.
  dm().Hooks().openShopPackageTab = [&] { ++shop; };
  ASSERT_TRUE(dm().SetUserData(R"({"ITEM": {"1000": 2}})"));

  EXPECT_FALSE(dm().HasItem(Constants::kITEM_KEY, 3, true));
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_EQ(popup->Message(), "Not enough keys.");
  EXPECT_TRUE(popup->IsYesNoShown());
  popup->OnBtnNo();
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(shop, 0);

  // The shortage has to be raised again, since No closed the popup.
  EXPECT_FALSE(dm().HasItem(Constants::kITEM_KEY, 3, true));
  popup->OnBtnYes();
  EXPECT_EQ(shop, 1);
}

// The pool holds a single toast, so its idle count shows whether one was taken: 1 means no toast
// and 0 means one is on screen. Going from 10 to 15 points stays within level 1, while 25 falls in
// the 20 to 49 row.
TEST_F(DataManagerCoreTest, AnIntimacyLevelUpShowsAToast) {
  PoolManager::Instance().Initialization(kTAG::UIRoot);
  PoolManager::Instance().Create<UIToast>(Initialization::kTOAST, 1);
  dm().m_ListOfIntimacy = {{1, 0, 19}, {2, 20, 49}};
  ASSERT_TRUE(dm().SetUserData(R"({"INTIMACY": {"3": 10}})"));
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIToast>(), 1u);
  dm().MergeUpdate(R"({"INTIMACY": {"3": 15}})");
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIToast>(), 1u) << "same level, no toast";
  dm().MergeUpdate(R"({"INTIMACY": {"3": 25}})");
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIToast>(), 0u);
}

// The mail is fetched once and its title read twice, which shows that the language is looked up at
// each call and not fixed when the mail is merged.
TEST_F(DataManagerCoreTest, MailTextsFollowTheStoredLanguage) {
  ASSERT_TRUE(dm().SetUserData(R"({"MAIL": {"1": {"TITLE": "own", "LOCALIZATION": [
    {"LANGUAGE": "English", "TITLE": "en"}, {"LANGUAGE": "Korean", "TITLE": "ko"}]}}})"));
  const MAIL_DATA* mail = dm().GetMailData(1);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(dm().GetMailTitle(*mail), "en");
  Fablemint::LocalizationSettings::Instance().SetLanguage(Fablemint::SystemLanguage::Korean);
  EXPECT_EQ(dm().GetMailTitle(*mail), "ko");
}

TEST_F(DataManagerCoreTest, SettingsAreReadAndWrittenWhole) {
  // This is a copy, so changing AGE has no effect on the stored settings until SetConfigData
  // writes it back.
  CONFIG_DATA fresh = dm().ConfigData();
  EXPECT_TRUE(fresh.BGM_SOUND && fresh.VOICE);
  EXPECT_EQ(fresh.LOGIN_TYPE, kLOGIN_TYPE::None);
  fresh.AGE = 20;
  dm().SetConfigData(fresh);
  // Changes one field of the stored settings. AGE must still be 20 afterwards, so the call has to
  // start from what is stored and not from defaults.
  dm().SetAutoLogin(kLOGIN_TYPE::Google);
  const CONFIG_DATA stored = dm().ConfigData();
  EXPECT_EQ(stored.LOGIN_TYPE, kLOGIN_TYPE::Google);
  EXPECT_EQ(stored.AGE, 20);
  EXPECT_TRUE(PreferenceManager::Instance().HasKey<CONFIG_DATA>());
}

}  // namespace
}  // namespace Vantor
