/*
 * Checks the small script language that plays the game as a player would: its parsing, its steps
 * and the exact wording of its failures. The fixture builds a lobby with a button that counts taps
 * and a label that shows the count. A script is parsed and then run with a driver whose tick
 * callback moves the app forward, so waits and gestures pass through real frames. The result is
 * empty on success; otherwise it names the script line, the step and the reason. Tests that care
 * about single frames add a spy component that looks at input or time in its update.
 */
#include "client/player_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/app/input.h"
#include "platform/app/time.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/sprite.h"
#include "platform/ui/texture.h"
#include "tests/support/engine_test.h"

namespace veridane {
namespace {

class PlayerScriptTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene().CreateObject("Camera")->AddComponent<engine::UICamera>();
    screen_ = scene().CreateObject("UILobby");
    // Depth decides which screen is on top; the popup in a later test uses 9 to lie above this 4.
    screen_->AddComponent<engine::UIPanel>()->depth = 4;
    engine::SceneObject* play = scene().CreateObject("Play", &screen_->transform());
    // On the 720 x 1280 screen the button's middle is 200 below the centre, at (360, 640 - 200) =
    // (360, 440) from the bottom-left, which is the point the tap-at test presses.
    play->transform().localPosition = {0, -200, 0};
    play->AddComponent<engine::UIWidget>()->SetDimensions(200, 80);
    // The collider is the touch area. The title gets none, which is why tapping it fails in the
    // tests below.
    play->AddComponent<engine::BoxCollider>();
    play->AddComponent<engine::UIButton>()->AddOnClick([this] {
      ++taps_;
      title_->SetText("Played " + std::to_string(taps_));
    });
    title_ = scene().CreateObject("Title", &screen_->transform())->AddComponent<engine::UILabel>();
    // The colour codes are deliberate: expect-text has to match the plain "Ready", and failure
    // messages quote the text without codes.
    title_->SetText("[2C2F50]Ready[-]");
    // Advances one frame of the fixture and does not read the driver's frame time, so the
    // frame-time test installs its own tick.
    driver_.tick = [this] { Frames(1); };
    driver_.renderer = &renderer_;
    driver_.screenshotDir = tempDir();
  }
  // Runs `look` in every frame's update, to see what the game sees.
  void OnEachFrame(std::function<void()> look) {
    struct Spy : engine::Component {
      std::function<void()> look;
      void Update() override { look(); }
    };
    // Each call adds another spy that stays in the scene, so earlier looks keep running for the
    // rest of the test. Locals they capture by reference must live as long as frames run.
    scene().CreateObject("Spy")->AddComponent<Spy>()->look = std::move(look);
  }
  std::string Run(const std::string& source) {
    std::string error;
    auto script = PlayerScript::Parse(source, "test.play", error);
    // The prefix tells a script refused by the parser from one that failed while running.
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
  // Each of the two taps takes 2 frames, 0.5 s at 60 frames a second takes 30, and "wait 3 frames"
  // takes 3, which makes 37. The expect steps and the screenshot take none.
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
  // Hidden at first, since an active popup at depth 9 would be the top screen and would cover the
  // lobby in the cases that follow.
  cover->SetActive(false);
  // The first case fails on its second line to show that lines are counted from 1 and that passing
  // steps still count. Short names such as "Title" come back in the messages as the full path of
  // the node found.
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
  // The node exists and has a touch area, but the popup's collider lies over the same point at a
  // higher depth, so the tap is refused and the message names what covers it.
  EXPECT_EQ(Run("tap Play"), "test.play:1: tap Play: \"UILobby/Play\" is covered by \"UIPopup\"");
  EXPECT_EQ(Run("expect-top UIPopup"), "");
  // Under a UI root the screen is the root's child, whatever panels lie inside it.
  engine::SceneObject* ui_root = scene().CreateObject("UI Root");
  ui_root->SetTag("UIRoot");
  ui_root->AddComponent<engine::UIPanel>();
  cover->transform().SetParent(&ui_root->transform());
  engine::SceneObject* inner = scene().CreateObject("List", &cover->transform());
  inner->AddComponent<engine::UIPanel>()->depth = 12;
  // The list's panel at depth 12 is the highest, yet the answer is the popup that contains it.
  EXPECT_EQ(PlayerScript::DefaultTopScreen(), "UIPopup");
  // No tap in this test may reach the button, including the one on the covered button.
  EXPECT_EQ(taps_, 0);
}

TEST_F(PlayerScriptTest, BadScriptsAreRefusedBeforeTheyRun) {
  // The first line is valid but never runs, because the whole script is parsed before any step
  // starts.
  EXPECT_EQ(Run("back\njump Play"), "parse: test.play:2: unknown step \"jump\"");
  EXPECT_EQ(Run("tap"), "parse: test.play:1: \"tap\" takes 1 arguments");
  EXPECT_EQ(Run("wait 1 2 3"), "parse: test.play:1: \"wait\" takes 1 to 2 arguments");
  EXPECT_EQ(Run("type \"open"), "parse: test.play:1: a quote is not closed");
  // A word that is not a number, like an unknown key name, is found when the step runs, so these
  // two messages lack the "parse:" prefix.
  EXPECT_EQ(Run("wait soon"), "test.play:1: wait soon: \"soon\" is not a number of seconds or frames");
  EXPECT_EQ(Run("key Space"),
            "test.play:1: key Space: no key \"Space\" (Back, Escape, Left, Backspace, Return)");
}

TEST_F(PlayerScriptTest, DragMovesThePointerAndBackPressesTheKey) {
  std::vector<engine::Vec2> seen;
  bool back = false;
  OnEachFrame([&] {
    if (engine::Input::GetMouseButton()) seen.push_back(engine::Input::mousePosition());
    back = back || engine::Input::GetBackKeyDown();
  });
  // The drag starts on the button and moves 100 right and 50 down over 5 frames.
  EXPECT_EQ(Run("drag Play 100 -50 5\nback"), "");
  ASSERT_EQ(seen.size(), 6U);  // the press frame and five moves
  EXPECT_EQ(seen.back().x - seen.front().x, 100);
  EXPECT_EQ(seen.back().y - seen.front().y, -50);
  EXPECT_TRUE(back);
}

TEST_F(PlayerScriptTest, TapAtPressesTheScreenWhereverItLands) {
  std::vector<engine::Vec2> released;
  // Releases are recorded because the second press hits no widget, so its release position is the
  // proof that it happened; the tap count stays at 1.
  OnEachFrame([&] {
    if (engine::Input::GetMouseButtonUp()) released.push_back(engine::Input::mousePosition());
  });
  // Pixels from the bottom-left: the button's middle, then an empty spot where no widget listens.
  EXPECT_EQ(Run("tap-at 360 440\ntap-at 10.5 1270"), "");
  EXPECT_EQ(taps_, 1);
  ASSERT_EQ(released.size(), 2U);
  EXPECT_FLOAT_EQ(released[1].x, 10.5F);
  EXPECT_FLOAT_EQ(released[1].y, 1270);
  // The edge itself is outside: on a screen 720 wide, x = 720 is already refused.
  EXPECT_EQ(Run("tap-at 720 10"), "test.play:1: tap-at 720 10: (720, 10) is off the 720 x 1280 screen");
  EXPECT_EQ(Run("tap-at left 10"), "test.play:1: tap-at left 10: tap-at takes two numbers of pixels");
}

TEST_F(PlayerScriptTest, FrameTimeSetsTheGameTimeOfEachFrame) {
  std::vector<float> deltas;
  OnEachFrame([&] { deltas.push_back(engine::Time::deltaTime()); });
  // Passes the driver's frame time on to the app, so a value set by the script shows up as the
  // game's delta time.
  driver_.tick = [this] { app().Tick(driver_.frameTime); };
  // Waits stay in game time: 10 s at 2 s a frame is 5 frames; default is the driver's own again.
  EXPECT_EQ(Run("frame-time 2\nwait 10\nframe-time default\nwait 2 frames"), "");
  // 10 s at 2 s a frame gives five deltas of 2, then two at the default 1/60. The frame-time steps
  // themselves take no frame.
  const std::vector<float> want = {2, 2, 2, 2, 2, 1.0F / 60, 1.0F / 60};
  EXPECT_EQ(deltas, want);
  // A script's frame time ends with it, even when a step fails.
  EXPECT_EQ(Run("frame-time 5\nexpect-top Nowhere").substr(0, 11), "test.play:2");
  EXPECT_DOUBLE_EQ(driver_.frameTime, 1.0 / 60);
  for (const char* bad : {"0", "-1", "soon"}) {
    EXPECT_EQ(Run(std::string("frame-time ") + bad),
              std::string("test.play:1: frame-time ") + bad + ": \"" + bad +
                  "\" is not a positive number of seconds (or \"default\")");
  }
}

TEST_F(PlayerScriptTest, ExpectSpriteChecksThePictureShown) {
  auto* heart = scene().CreateObject("Heart", &screen_->transform())->AddComponent<engine::UISprite>();
  heart->SetSpriteName("heart_off");
  EXPECT_EQ(Run("expect-sprite UILobby/Heart heart_off"), "");
  EXPECT_EQ(Run("expect-sprite Heart ITEM_1001"),
            "test.play:1: expect-sprite Heart ITEM_1001: \"UILobby/Heart\" shows \"heart_off\"");
  EXPECT_EQ(Run("expect-sprite Title x"),
            "test.play:1: expect-sprite Title x: \"UILobby/Title\" has no sprite nor texture");
  // A texture by the path of its picture.
  auto* body = scene().CreateObject("Body", &screen_->transform())->AddComponent<engine::UITexture>();
  // A texture without a picture counts as showing an empty name, so the step fails with a
  // comparison, not with "no sprite nor texture".
  EXPECT_EQ(Run("expect-sprite Body Textures/Costume/6011"),
            "test.play:1: expect-sprite Body Textures/Costume/6011: \"UILobby/Body\" shows \"\"");
  auto picture = std::make_shared<engine::Image>(4, 4);
  picture->SetName("Textures/Costume/6011");
  body->SetMainTexture(picture);
  EXPECT_EQ(Run("expect-sprite Body Textures/Costume/6011"), "");
  // The sprite name still matches, so the failure below comes from the node being hidden.
  heart->gameObject().SetActive(false);
  EXPECT_EQ(Run("expect-sprite Heart heart_off"),
            "test.play:1: expect-sprite Heart heart_off: \"UILobby/Heart\" is hidden");
}

TEST_F(PlayerScriptTest, ExpectSyncedWaitsForTheComparisonWhileFramesRun) {
  // With no compare callback set on the driver, the step fails at once instead of waiting.
  EXPECT_EQ(Run("expect-synced"), "test.play:1: expect-synced: this game cannot compare its records");
  // The answer comes some frames later, as a request's would.
  std::function<void(std::string)> pending;
  std::string difference;
  driver_.compareRecords = [&](std::function<void(std::string)> done) { pending = std::move(done); };
  OnEachFrame([&] {
    // The answer comes on a frame whose number divides by 5, so the step must keep frames running
    // while it waits. Exchanging the callback for null before the call ensures that each request
    // is answered once.
    if (pending && engine::Time::frameCount() % 5 == 0) std::exchange(pending, nullptr)(difference);
  });
  EXPECT_EQ(Run("expect-synced"), "");
  // The spy reads this variable when it answers, so changing it here changes the answer to the
  // next run.
  difference = "/NICK: the game holds \"Noa\", the backend \"Iri\"";
  EXPECT_EQ(Run("expect-synced"),
            "test.play:1: expect-synced: the records differ from a fresh get-all: " + difference);
  // This callback drops the request, so the step has to give up by itself.
  driver_.compareRecords = [](std::function<void(std::string)>) {};
  OnEachFrame([] {});
  EXPECT_EQ(Run("expect-synced"), "test.play:1: expect-synced: the backend did not answer the get-all");
}

}  // namespace
}  // namespace veridane
