#include "client/player_script.h"

#include <gtest/gtest.h>

#include "platform/app/input.h"
#include "platform/app/time.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "tests/support/engine_test.h"

namespace veridane {
namespace {

class PlayerScriptTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene().CreateObject("Camera")->AddComponent<engine::UICamera>();
    screen_ = scene().CreateObject("UILobby");
    screen_->AddComponent<engine::UIPanel>()->depth = 4;
    engine::SceneObject* play = scene().CreateObject("Play", &screen_->transform());
    play->transform().localPosition = {0, -200, 0};
    play->AddComponent<engine::UIWidget>()->SetDimensions(200, 80);
    play->AddComponent<engine::BoxCollider>();
    play->AddComponent<engine::UIButton>()->AddOnClick([this] {
      ++taps_;
      title_->SetText("Played " + std::to_string(taps_));
    });
    title_ = scene().CreateObject("Title", &screen_->transform())->AddComponent<engine::UILabel>();
    title_->SetText("[2C2F50]Ready[-]");
    driver_.tick = [this] { Frames(1); };
    driver_.renderer = &renderer_;
    driver_.screenshotDir = tempDir();
  }
  std::string Run(const std::string& source) {
    std::string error;
    auto script = PlayerScript::Parse(source, "test.play", error);
    if (!script) return "parse: " + error;
    return script->Run(app(), driver_);
  }

  engine::SceneObject* screen_ = nullptr;
  engine::UILabel* title_ = nullptr;
  int taps_ = 0;
  engine::FrameRenderer renderer_;
  PlayerScript::Driver driver_;
};

TEST_F(PlayerScriptTest, PlaysStepsAsAPlayerWould) {
  const long long start = engine::Time::frameCount();
  EXPECT_EQ(Run("# a comment\n"
                "expect-text UILobby/Title Ready\n"
                "expect-top UILobby\n"
                "tap UILobby/Play\n"
                "expect-text Title \"Played 1\"\n"
                "wait 0.5\n"
                "wait 3 frames\n"
                "tap Play\n"
                "expect-contains Title 2\n"
                "screenshot shots/lobby.png\n"),
            "");
  EXPECT_EQ(taps_, 2);
  EXPECT_EQ(engine::Time::frameCount() - start, 2 + 30 + 3 + 2);
  EXPECT_TRUE(std::filesystem::exists(tempDir() / "shots" / "lobby.png"));
}

TEST_F(PlayerScriptTest, AFailedStepIsNamedWithItsLineAndWhy) {
  struct Case {
    std::string script, want;
  };
  // A full-screen blocker above the lobby for the covered case.
  engine::SceneObject* cover = scene().CreateObject("UIPopup");
  cover->AddComponent<engine::UIPanel>()->depth = 9;
  cover->AddComponent<engine::UIWidget>()->SetDimensions(720, 1280);
  cover->AddComponent<engine::BoxCollider>();
  cover->SetActive(false);
  for (const Case& c :
       {Case{"wait 1 frames\nexpect-text Title Nope",
             "test.play:2: expect-text Title Nope: \"UILobby/Title\" says \"Ready\""},
        Case{"tap Missing", "test.play:1: tap Missing: no node \"Missing\""},
        Case{"tap Title", "test.play:1: tap Title: \"UILobby/Title\" has no touch area"},
        Case{"expect-top UIShop", "test.play:1: expect-top UIShop: the screen on top is \"UILobby\""},
        Case{"expect-missing Play", "test.play:1: expect-missing Play: \"UILobby/Play\" is showing"},
        Case{"wait-for Shop 0.1", "test.play:1: wait-for Shop 0.1: \"Shop\" did not show within 0.1 s"}}) {
    EXPECT_EQ(Run(c.script), c.want);
  }
  cover->SetActive(true);
  EXPECT_EQ(Run("tap Play"), "test.play:1: tap Play: \"UILobby/Play\" is covered by \"UIPopup\"");
  EXPECT_EQ(Run("expect-top UIPopup"), "");
  // Under a UI root the screen is the root's child, whatever panels lie inside it.
  engine::SceneObject* ui_root = scene().CreateObject("UI Root");
  ui_root->SetTag("UIRoot");
  ui_root->AddComponent<engine::UIPanel>();
  cover->transform().SetParent(&ui_root->transform());
  engine::SceneObject* inner = scene().CreateObject("List", &cover->transform());
  inner->AddComponent<engine::UIPanel>()->depth = 12;
  EXPECT_EQ(PlayerScript::DefaultTopScreen(), "UIPopup");
  EXPECT_EQ(taps_, 0);
}

TEST_F(PlayerScriptTest, BadScriptsAreRefusedBeforeTheyRun) {
  EXPECT_EQ(Run("back\njump Play"), "parse: test.play:2: unknown step \"jump\"");
  EXPECT_EQ(Run("tap"), "parse: test.play:1: \"tap\" takes 1 arguments");
  EXPECT_EQ(Run("wait 1 2 3"), "parse: test.play:1: \"wait\" takes 1 to 2 arguments");
  EXPECT_EQ(Run("type \"open"), "parse: test.play:1: a quote is not closed");
  EXPECT_EQ(Run("wait soon"), "test.play:1: wait soon: \"soon\" is not a number of seconds or frames");
  EXPECT_EQ(Run("key Space"),
            "test.play:1: key Space: no key \"Space\" (Back, Escape, Left, Backspace, Return)");
}

TEST_F(PlayerScriptTest, DragMovesThePointerAndBackPressesTheKey) {
  std::vector<engine::Vec2> seen;
  bool back = false;
  struct Spy : engine::Component {
    std::function<void()> tick;
    void Update() override { tick(); }
  };
  scene().CreateObject("Spy")->AddComponent<Spy>()->tick = [&] {
    if (engine::Input::GetMouseButton()) seen.push_back(engine::Input::mousePosition());
    back = back || engine::Input::GetBackKeyDown();
  };
  EXPECT_EQ(Run("drag Play 100 -50 5\nback"), "");
  ASSERT_EQ(seen.size(), 6U);  // the press frame and five moves
  EXPECT_EQ(seen.back().x - seen.front().x, 100);
  EXPECT_EQ(seen.back().y - seen.front().y, -50);
  EXPECT_TRUE(back);
}

}  // namespace
}  // namespace veridane
