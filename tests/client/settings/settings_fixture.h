/*
 * Swaps the shared default services of the settings screen for lambdas that write into the
 * fixture's own vectors, so a test reads effects from calls, pushes and opened. Tests open the
 * screen with OpenConfig, press its buttons by node path with Tap and look at it with Shown. The
 * previous services are copied before the swap and put back in TearDown, because the lambdas
 * capture the fixture and must not outlive it.
 */
#pragma once
// The settings layer's screens over the hub fixture: the lobby can be opened under them, and the
// settings screen's services are recorders.

#include <functional>
#include <string>
#include <vector>

#include "client/settings/ui_config.h"
#include "platform/ui/button.h"
#include "tests/client/screens/hub/hub_fixture.h"

namespace Vantor::testing {

class SettingsTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    bundles_.Put<engine::TextAsset>("scripts", "Assets/Scripts/TOOLTIP.json",
                                    R"([{"CHAR_CODE": 1, "STRING_START": 900, "STRING_END": 900, "INTIMACY_LV": 0}])");
    // DefaultServices returns a reference to shared state, so the copy has to be taken before the
    // first field is replaced.
    configServices_ = UIConfig::DefaultServices();
    auto& s = UIConfig::DefaultServices();
    s.signOut = [this] { calls.emplace_back("signOut"); };
    s.resetStory = [this] { calls.emplace_back("reset"); };
    s.setPushable = [this](bool on) { pushes.push_back(on); };
    s.setAdConsent = [this](bool on) { calls.push_back(on ? "consent on" : "consent off"); };
    s.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    // Reads the member when the screen asks, so a test can change storyPlaying after SetUp, even
    // between two screens.
    s.isStoryPlaying = [this] { return storyPlaying; };
    s.accountUuid = [] { return std::string("uid-42"); };
    s.currentLanguage = [this] { return language; };
  }
  void TearDown() override {
    UIConfig::DefaultServices() = configServices_;
    HubTest::TearDown();
  }

  // The lobby of a player past the prologue, with nothing to pop up over it.
  void OpenLobby() {
    ASSERT_TRUE(User(R"({"ROUND": {"MAIN_INDEX": 4}, "Review": 1})"));
    ASSERT_NE(gm().Push<UILobby>(Constants::kPREFAB_UI_LOBBY), nullptr);
  }
  // Works on a copy of the whole record and stores it back, so the fields that the callback leaves
  // alone keep their values.
  static void Config(const std::function<void(CONFIG_DATA&)>& change) {
    CONFIG_DATA c = dm().ConfigData();
    change(c);
    dm().SetConfigData(c);
  }
  UIConfig* OpenConfig() { return gm().Push<UIConfig>(Constants::kPREFAB_UI_CONFIG); }
  // Calls OnClick on the node directly and does not check that the node is active, so buttons of a
  // page that is not open can be pressed too. The frame afterwards lets the result settle.
  void Tap(const std::string& path) {
    auto* config = gm().GetObject<UIConfig>();
    ASSERT_NE(config, nullptr);
    engine::Transform* node = config->transform().Find(path);
    ASSERT_NE(node, nullptr) << path;
    auto* button = node->gameObject().GetComponent<engine::UIButton>();
    ASSERT_NE(button, nullptr) << path;
    button->OnClick();
    Frames(1);
  }
  // A missing screen or node counts as not shown, so a false result alone does not prove that the
  // path exists.
  bool Shown(const std::string& path) {
    auto* config = gm().GetObject<UIConfig>();
    engine::Transform* node = config != nullptr ? config->transform().Find(path) : nullptr;
    return node != nullptr && node->gameObject().activeInHierarchy();
  }

  std::vector<std::string> calls;
  std::vector<bool> pushes;
  std::vector<std::string> opened;
  bool storyPlaying = false;
  std::string language = "English";

 private:
  UIConfig::Services configServices_;
};

}  // namespace Vantor::testing
