#pragma once
// A fixture for the story screens: a UI root, bundles held in memory with a text table, the toast
// pool, and a story director and services that record what the screens ask of them.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/core/initialization.h"
#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "client/data/data_manager.h"
#include "platform/ui/image.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/client/core/screen_fixture.h"
#include "tests/client/vn/fake_story_director.h"

namespace Vantor::testing {

class StoryScreenTest : public ScreenTest {
 protected:
  static constexpr const char* kPrefix = "Assets/Bundles/";

  void SetUp() override {
    ScreenTest::SetUp();
    SetFrameTime(1.0 / 60.0);
    MakeUIRoot();
    ResourceManager::Instance().Initialization(kPrefix, true);
    PoolManager::Instance().Create<UIToast>(Initialization::kTOAST, 1);
    SetTexts(R"([{"INDEX": 3, "STRING": "Hyeon-ju"}, {"INDEX": 208, "STRING": "That name cannot be used."},
                 {"INDEX": 209, "STRING": "Enter a name"}, {"INDEX": 51022, "STRING": "No ad right now."}])");
  }
  void TearDown() override {
    director.reset();
    services.reset();
    ScreenTest::TearDown();
  }

  void SetTexts(const std::string& json) {
    bundles.Put<engine::TextAsset>("scripts", std::string(kPrefix) + "Scripts/English/STRING_SERVER.json",
                                   json);
    TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER", ".json");
  }
  // Texts of the toasts on screen now.
  std::vector<std::string> Toasts() {
    std::vector<std::string> shown;
    for (UIToast* toast : scene().FindObjectsOfType<UIToast>()) shown.push_back(toast->Text());
    return shown;
  }
  // A plain picture of the given size as a bundle texture "<path>.png".
  void PutPicture(const std::string& bundle, const std::string& path, int width, int height) {
    ASSERT_TRUE(bundles.PutPicture(bundle, std::string(kPrefix) + path + ".png", width, height));
  }
  // Whether the bundles were asked for this asset (the prefix is added here).
  bool Asked(const std::string& bundle, const std::string& asset) const {
    for (const auto& [b, a] : bundles.requests) {
      if (b == bundle && a == std::string(kPrefix) + asset) return true;
    }
    return false;
  }
  DataManager& data() { return DataManager::Instance(); }
  void SetValue(int key, int value) {
    VALUE_DATA row;
    row.INDEX = key;
    row.VALUE = value;
    data().m_ListOfValueData.push_back(row);
  }

  FakeBundles bundles;
  std::unique_ptr<FakeStoryDirector> director = std::make_unique<FakeStoryDirector>();
  std::unique_ptr<FakeServices> services = std::make_unique<FakeServices>();
};

}  // namespace Vantor::testing
