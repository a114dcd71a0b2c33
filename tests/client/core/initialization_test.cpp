/*
 * Checks start-up from the launch scene: instantiating Scenes/Main must show the logo, register
 * the shared layers and fill the pools, and the later phases must follow once the logo has gone.
 * The tests stand in for the layers above by adding steps to StartupSteps; each step appends its
 * phase and frame number to a list that is read afterwards. Steps have to be added before the
 * phase that runs them. No in-memory template is added here, so the fixture reads the scene from
 * the built-in resources.
 */
#include "client/core/initialization.h"

#include <gtest/gtest.h>

#include "client/core/pool_manager.h"
#include "client/core/startup_steps.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_logo.h"
#include "client/core/ui_network_progress.h"
#include "client/core/ui_toast.h"
#include "client/core/ui_touch_effect.h"
#include "platform/app/device.h"
#include "platform/app/time.h"
#include "platform/templates/templates.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor {
namespace {

// Record adds its steps under this one name, so TearDown can remove them together.
constexpr const char* kOwner = "InitializationTest";

class InitializationTest : public testing::ScreenTest {
 protected:
  // The steps capture this and the dependency check captures a test's locals, so both go before
  // the next test; left registered, they could be called with dead references.
  void TearDown() override {
    StartupSteps::RemoveOwner(kOwner);
    StartupSteps::SetDependencyCheck(nullptr);
    ScreenTest::TearDown();
  }
  // Steps of the layers above, recording when they run.
  void Record(kSTARTUP phase) {
    // The frame number is read when the step runs, not when it is added.
    StartupSteps::Add(phase, kOwner, [this, phase] { ran.emplace_back(phase, engine::Time::frameCount()); });
  }
  std::vector<std::pair<kSTARTUP, long long>> ran;
};

TEST_F(InitializationTest, TheLaunchSceneShowsTheLogoAndPushesTheSharedLayers) {
  Record(kSTARTUP::LoadConfig);
  Record(kSTARTUP::CreatePools);
  // LoadConfig and CreatePools run inside this call: no frame is stepped before ran is found to
  // hold both.
  engine::Templates::Instantiate("Scenes/Main");
  auto& game = GameManager::Instance();
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(game.GameScreenSize(), (engine::Vec2{720, 1280}));
  EXPECT_EQ(game.RegisteredNames(),
            (std::vector<std::string>{"UILogo", "Vantor::UINetworkProgress", "Vantor::UIBasePopup"}));
  EXPECT_TRUE(game.IsActive<UILogo>());
  EXPECT_FALSE(game.IsActive<UIBasePopup>());
  EXPECT_FALSE(game.IsActive<UINetworkProgress>());
  EXPECT_EQ(game.GetUIRoot(), &scene().FindWithTag("UIRoot")->transform());
  EXPECT_EQ(game.GetObject<UILogo>()->transform().parent(), game.GetUIRoot());
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIToast>(), 1U);
  EXPECT_EQ(PoolManager::Instance().IdleCount<UITouchEffect>(), 1U);
  EXPECT_EQ(PoolManager::Instance().DefaultParent(), game.GetUIRoot());
  EXPECT_GT(TextManager::Instance().localTextCount(), 0U);
  EXPECT_EQ(ran.size(), 2U);
  EXPECT_NE(scene().FindWithTag("Initialization"), nullptr);
}

TEST_F(InitializationTest, TheAnchorsMoveToTheEdgesOfATallDevice) {
  // At 1080 wide the scale from 720 is 1.5, so 2340 becomes 1560 units, 280 more than 1280. Half
  // of that, 140, goes to each end, beyond the 640 of half the base height.
  engine::Device::info().screenWidth = 1080;
  engine::Device::info().screenHeight = 2340;
  engine::Templates::Instantiate("Scenes/Main");
  EXPECT_FLOAT_EQ(GameManager::Instance().FixPixel().y, 140);
  EXPECT_FLOAT_EQ(scene().FindByName("Top Anchor")->transform().localPosition.y, 640 + 140);
  EXPECT_FLOAT_EQ(scene().FindByName("Bottom Anchor")->transform().localPosition.y, -640 - 140);
}

TEST_F(InitializationTest, TheLogoPopsAtItsEndAndCheckPolicyRunsTwoFramesLater) {
  Record(kSTARTUP::AdvertisingId);
  Record(kSTARTUP::ServicesInit);
  Record(kSTARTUP::ShowTitle);
  bool checked = false;
  // Calling done before returning means the check adds no frames of its own to the count below.
  StartupSteps::SetDependencyCheck([&](std::function<void(bool)> done) {
    checked = true;
    done(false);  // a failed check does not stop start-up
  });
  engine::Templates::Instantiate("Scenes/Main");
  auto& game = GameManager::Instance();
  long long popped = -1;
  // The frame limit ends the loop if the logo never pops; popped then stays -1 and the assertion
  // below stops the test.
  while (popped < 0 && engine::Time::frameCount() < 400) {
    Frames(1);
    if (!game.HasKey<UILogo>()) popped = engine::Time::frameCount();
  }
  ASSERT_GT(popped, 0);
  EXPECT_NEAR(engine::Time::time(), 2.5, 0.1);
  EXPECT_TRUE(ran.empty());
  Frames(2);
  ASSERT_EQ(ran.size(), 3U);
  EXPECT_EQ(ran[0], (std::pair<kSTARTUP, long long>{kSTARTUP::AdvertisingId, popped + 2}));
  EXPECT_EQ(ran[1].first, kSTARTUP::ServicesInit);
  EXPECT_EQ(ran[2].first, kSTARTUP::ShowTitle);
  EXPECT_TRUE(checked);
  ASSERT_TRUE(game.SoundEventOnTouch().has_value());
  EXPECT_EQ(game.SoundEventOnTouch()->FILENAME, "btn003MenuSelect");
  EXPECT_FLOAT_EQ(game.SoundEventOnTouch()->VOLUME, 0.3F);
  ASSERT_TRUE(game.ParticleEventOnTouch().has_value());
  EXPECT_EQ(game.ParticleEventOnTouch()->TYPE, std::type_index(typeid(UITouchEffect)));
}

TEST_F(InitializationTest, ReadyToBundleLoadsTheTablesThroughTheLayersAbove) {
  Record(kSTARTUP::CrossPromotion);
  Record(kSTARTUP::StaticTables);
  engine::Templates::Instantiate("Scenes/Main");
  auto* start = scene().FindWithTag("Initialization")->GetComponent<Initialization>();
  ASSERT_NE(start, nullptr);
  // Called directly, without waiting for the logo; both steps have run by the time it returns.
  start->ReadyToBundle();
  ASSERT_EQ(ran.size(), 2U);
  EXPECT_EQ(ran[0].first, kSTARTUP::CrossPromotion);
  EXPECT_EQ(ran[1].first, kSTARTUP::StaticTables);
}

}  // namespace
}  // namespace Vantor
