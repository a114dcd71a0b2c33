#pragma once
// The hub's story screens over the packed demo content: its tables, texts and pictures served from
// the built-in bundles as the bundle manager serves them, the real story director, the request
// channel and the backend, and the toast pool.

#include <map>
#include <memory>
#include <string>

#include "client/content/builtin_bundles.h"
#include "client/core/pool_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_toast.h"
#include "tests/client/story/story_fixture.h"

namespace Vantor::testing {

class DemoHubTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    if (!UseDemoContent()) GTEST_SKIP() << "the demo is not packed";
    bundles_ = std::make_unique<BuiltinBundles>();
    ResourceManager::Instance().Initialization(BuiltinBundles::kPrefix, true);
    ASSERT_TRUE(TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER",
                                                           ".json"));
    auto& pools = PoolManager::Instance();
    pools.Initialization(kTAG::UIRoot);
    pools.Create<UIToast>(Initialization::kTOAST, 1);
  }
  void TearDown() override {
    StoryTest::TearDown();
    bundles_.reset();
  }

  // A guest whose new account starts with these records (a JSON object's members).
  void SignInWith(const std::string& members) {
    config_.new_user = backend::Json::parse(
        R"({"NICK": "Ann", "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0}, "RENEWAL": 1, )" + members + "}");
    StartBackend();
    SignInGuest();
  }
  static std::string Bundle(int code) { return TextManager::Instance().GetBundleText(code); }
  std::string ToastText() {
    for (UIToast* t : scene().FindObjectsOfType<UIToast>()) {
      if (t->IsRootShown()) return t->Text();
    }
    return {};
  }

 private:
  std::unique_ptr<BuiltinBundles> bundles_;
};

}  // namespace Vantor::testing
