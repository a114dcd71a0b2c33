#pragma once
// A fixture for the bridges: a UI root, the desktop services' settings written to the data folder
// (short ads, no desktop notifier), a test-account dialog that answers as the test says, and the
// bridge hooks cleared afterwards.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client/bridges/bridge_hooks.h"
#include "platform/services/social_simulator.h"
#include "platform/storage/folders.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor::testing {

class BridgeTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MakeUIRoot();
    WriteSettings("DesktopServicesSetting", {{"AdInitSeconds", 0.1},
                                             {"AdLoadSeconds", 0.2},
                                             {"InterstitialSeconds", 1.0},
                                             {"RewardedSeconds", 2.0},
                                             {"Notifier", ""},
                                             {"InstalledPackages", {"com.instagram.android"}}});
    engine::SetSocialAccountPicker(
        [this](const std::string& provider, std::function<void(std::optional<engine::SocialAccount>)> done) {
          ++pickerShown;
          lastProvider = provider;
          done(pickAccount ? std::optional<engine::SocialAccount>(account) : std::nullopt);
        });
  }
  void TearDown() override {
    engine::SetSocialAccountPicker(nullptr);
    BridgeHooks::Reset();
    ScreenTest::TearDown();
  }

  // Settings in the data folder, over the built-in ones.
  static void WriteSettings(const std::string& name, const nlohmann::json& values) {
    const auto folder = engine::Folders::persistentData() / "Settings";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".json")) << values.dump();
  }

  bool pickAccount = true;
  engine::SocialAccount account{"user-1", "Tester", "token-1", "secret-1"};
  int pickerShown = 0;
  std::string lastProvider;
};

}  // namespace Vantor::testing
