#pragma once
// The hub screens from their real templates, with the generic popup, the toast and item-marker
// pools, the built-in texts and a few bundle texts, a server clock at a fixed instant, and the
// story director, requests and ads replaced by recorders.

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/initialization.h"
#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/screens/hub/hub_hooks.h"
#include "client/screens/hub/ui_asset_direction.h"
#include "client/screens/hub/ui_lobby.h"
#include "client/screens/hub/ui_topbar.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor::testing {

class HubTest : public ScreenTest {
 protected:
  static constexpr std::int64_t kNow = 1'800'000'000'000;  // the server's clock at sign-in, UTC ms
  static constexpr int kCHARGE = 1800;                     // seconds per heart
  static constexpr int kREDUCTION = 300;                   // seconds off per ad
  static constexpr int kAD_DELAY = 600;                    // seconds between ads

  void SetUp() override {
    ScreenTest::SetUp();
    MakeUIRoot();
    ASSERT_TRUE(TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
    ResourceManager::Instance().Initialization("Assets/", true);
    bundles_.Put<engine::TextAsset>(
        "scripts", "Assets/Scripts/English/STRING_SERVER.json",
        R"([{"INDEX": 50034, "STRING": "full"}, {"INDEX": 51314, "STRING": "later"},
                                        {"INDEX": 51315, "STRING": "watch?"}, {"INDEX": 50018, "STRING": "closed"},
                                        {"INDEX": 900, "STRING": "tip 900"}, {"INDEX": 901, "STRING": "tip 901"}])");
    ASSERT_TRUE(TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER",
                                                           ".json"));
    popup_ = gm().Push<UIBasePopup>(Initialization::kPOPUP);
    ASSERT_NE(popup_, nullptr);
    auto& pools = PoolManager::Instance();
    pools.Initialization(kTAG::UIRoot);
    pools.Create<UIToast>(Initialization::kTOAST, 1);
    pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
    ASSERT_TRUE(dm().SetServerData(R"({"DT": 1800000000000})"));
    dm().m_ListOfValueData = {{Constants::kIVALUE_NEED_HEART_CHARGING_TIME, kCHARGE},
                              {Constants::kIVALUE_REDUCTION_HEART_CHARGING_TIME, kREDUCTION},
                              {Constants::kIVALUE_HEAR_CHARGING_AD_DELAY, kAD_DELAY}};
    topbarServices_ = UITopbar::DefaultServices();
    lobbyServices_ = UILobby::DefaultServices();
    hooks_ = GetHubHooks();
    auto& bar = UITopbar::DefaultServices();
    bar.obtainHeart = [this](int qty) { obtained.push_back(qty); };
    bar.reduceChargingTime = [this](std::function<void()> done) {
      ++reductions;
      done();
    };
    bar.showRewardedVideo = [this](std::function<void(bool)> done) { done(rewarded); };
    bar.reportAchievement = [this](kACHIEVEMENT a) { achievements.push_back(a); };
  }
  void TearDown() override {
    UITopbar::DefaultServices() = topbarServices_;
    UILobby::DefaultServices() = lobbyServices_;
    GetHubHooks() = hooks_;
    ScreenTest::TearDown();
  }

  static DataManager& dm() { return DataManager::Instance(); }
  // User data from JSON; false when it does not read.
  static bool User(const std::string& json) { return dm().SetUserData(json); }
  static std::string Items(int keys, int hearts, int clovers) {
    return R"("ITEM": {"1000": )" + std::to_string(keys) + R"(, "1001": )" + std::to_string(hearts) +
           R"(, "2000": )" + std::to_string(clovers) + "}";
  }
  // The text of the toast on screen, or empty.
  std::string ToastText() {
    for (UIToast* t : scene().FindObjectsOfType<UIToast>()) {
      if (t->IsRootShown()) return t->Text();
    }
    return {};
  }
  // The item markers on screen, as their label texts.
  std::vector<std::string> Markers() {
    std::vector<std::string> out;
    for (UIAssetDirection* m : scene().FindObjectsOfType<UIAssetDirection>()) {
      if (m->Label() != nullptr) out.push_back(m->Label()->text());
    }
    return out;
  }

  FakeBundles bundles_;
  UIBasePopup* popup_ = nullptr;
  std::vector<int> obtained;
  int reductions = 0;
  bool rewarded = true;
  std::vector<kACHIEVEMENT> achievements;

 private:
  UITopbar::Services topbarServices_;
  UILobby::Services lobbyServices_;
  HubHooks hooks_;
};

}  // namespace Vantor::testing
