// The tours: which steps a tour has, the cover and the lifted button, and completion only through
// the server's record.

#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "client/story/tutorial_manager.h"
#include "client/story/ui_tutorial_input.h"
#include "platform/templates/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/camera.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor::testing {
namespace {

using kTYPE = TutorialManager::kTYPE;

// Zero means no arrow, no target and no event, so Step(501) is a plain step that any touch ends.
// Step(102, 1, 100, 200, 1) shows an arrow, aims at the button at (100, 200) and waits for that
// button.
TUTORIAL_DATA Step(int index, int arrow = 0, int tx = 0, int ty = 0, int event = 0) {
  TUTORIAL_DATA s;
  s.INDEX = index;
  s.STRING_INDEX = 40001;
  s.DIRECTION = arrow;
  s.POS_X = 10;
  s.POS_Y = 20;
  s.TARGET_POS_X = tx;
  s.TARGET_POS_Y = ty;
  s.EVENT = event;
  return s;
}

// Runs tours against the backend that NetTest starts. A test that needs buttons calls
// SetUpTemplates before MakeScreen, which instantiates that template, and MakeScreen before Play,
// so that the buttons exist when a step looks for its target.
class TutorialTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // Touches are picked through the camera tagged MainCamera, so Tap depends on it.
    auto* camera = scene().CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::UICamera>();
  }
  void Start(bool enabled = true) {
    // Set before the backend starts and the guest signs in, so the client plays the whole test
    // under one setting.
    config_.server_data["ENABLE_TUTORIAL"] = enabled;
    StartBackend();
    SignInGuest();
  }
  // A screen with a button at (100, 200) and one named "Fixed" at (-100, -200), both 120 x 80.
  void MakeScreen() {
    auto r = engine::Templates::TryInstantiate("Test/Buttons");
    ASSERT_NE(r.root, nullptr);
    go_ = r.root->transform().Find("Go")->gameObject().GetComponent<engine::UIButton>();
    fixed_ = r.root->transform().Find("Fixed")->gameObject().GetComponent<engine::UIButton>();
    go_->AddOnClick([this] { ++goClicks; });
    fixed_->AddOnClick([this] { ++fixedClicks; });
  }
  void SetUpTemplates() {
    // Three components without the enclosing brackets, because the text is spliced into the
    // component array of both children.
    const std::string button = R"({"type": "UITexture", "fields": {"solid": true, "width": 120, "height": 80,
                                   "depth": 2}}, {"type": "BoxCollider"}, {"type": "UIButton"})";
    AddTemplateJson("Test/Buttons", R"({"name": "Screen", "components": [{"type": "UIPanel", "fields": {"depth": 10}}],
      "children": [{"name": "Go", "position": [100, 200], "components": [)" + button + R"(]},
                   {"name": "Fixed", "position": [-100, -200], "components": [)" + button + R"(]}]})");
  }
  // A finger down and up at a point in UI units.
  void Tap(float x, float y) {
    // UI units count from the screen centre and pointer positions from a corner of the 720 x 1280
    // screen, so a tap at (100, 200) is posted at (460, 840).
    const engine::Vec2 p{x + 360, y + 640};
    engine::Input::PostPointerDown(p);
    Frames(1);
    engine::Input::PostPointerUp(p);
    Frames(1);
  }
  void Play(kTYPE tuto, std::vector<TUTORIAL_DATA> steps) {
    std::vector<TUTORIAL_DIRECTION_DATA> rows;
    // The rows are built before the steps are moved away. Each step gets one row for this tour, in
    // the order given, so an empty list makes a tour without steps.
    for (const auto& s : steps) rows.push_back({static_cast<int>(tuto), s.INDEX});
    TutorialManager::Instance().SetTables(std::move(steps), std::move(rows));
    TutorialManager::Instance().PlayTutorial(tuto);
  }
  static TutorialManager& tm() { return TutorialManager::Instance(); }
  UITutorialInput* layer() { return gm().GetObject<UITutorialInput>(); }
  // Recorded by the client and kept by the server.
  bool Completed(kTYPE t) {
    // The client's own mark is checked first; the stored records are read only when it is set, and
    // both must agree.
    if (!tm().HasTutorial(t)) return false;
    const auto done = FreshRecords()["COMPLETE_TUTORIAL"];
    return std::find(done.begin(), done.end(), static_cast<int>(t)) != done.end();
  }

  // Both pointers stay null until MakeScreen runs, and the scene owns the buttons.
  engine::UIButton* go_ = nullptr;
  engine::UIButton* fixed_ = nullptr;
  int goClicks = 0;
  int fixedClicks = 0;
};

// The rows give the order and the steps only the content: 502 comes before 501 although it is
// listed after it, and row 601 belongs to another tour.
TEST_F(TutorialTest, ATourTakesTheFirstStepOfEachOfItsRowsInFileOrder) {
  Start();
  TutorialManager& m = tm();
  m.SetTables({Step(501), Step(502), Step(501, 3), Step(601)},
              {{5, 502}, {6, 601}, {5, 501}, {5, 999}});
  std::vector<int> got;
  // Packs index and arrow into one number, so the two steps numbered 501 can be told apart: the
  // first gives 5010, the duplicate with arrow 3 would give 5013.
  for (const auto& s : m.GetSteps(kTYPE::SideStory)) got.push_back(s.INDEX * 10 + s.DIRECTION);
  EXPECT_EQ(got, (std::vector<int>{5020, 5010})) << "the later duplicate and the missing step are skipped";
}

TEST_F(TutorialTest, WithTutorialsOffNothingShowsAndNothingIsSent) {
  Start(false);
  Play(kTYPE::SideStory, {Step(501)});
  EXPECT_EQ(layer(), nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(FreshRecords()["COMPLETE_TUTORIAL"].empty());
}

TEST_F(TutorialTest, PlainStepsMoveOnWithAnyTouchAndTheLastCompletesTheTourOnTheServer) {
  Start();
  Play(kTYPE::SideStory, {Step(501), Step(502, 2)});
  ASSERT_NE(layer(), nullptr);
  EXPECT_FALSE(layer()->IsArrowShown());
  EXPECT_EQ(layer()->SelectObject(), nullptr);
  EXPECT_TRUE(layer()->IsCoverEnabled());
  // This point lies away from both button positions, so the touch can only land on the cover.
  Tap(0, -500);
  ASSERT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->Index(), 1);
  EXPECT_TRUE(layer()->IsArrowShown());
  // Direction 2 turns the arrow by half a circle, and the expected height of 20 is the step's
  // POS_Y.
  EXPECT_FLOAT_EQ(layer()->Arrow()->transform().localEulerAngles.z, -180);
  EXPECT_FLOAT_EQ(layer()->Arrow()->transform().localPosition.y, 20);
  Tap(0, -500);
  // The tour ends through a request, so the test waits for the answer and then gives the layer two
  // frames to go.
  ASSERT_TRUE(Settle());
  Frames(2);
  EXPECT_EQ(layer(), nullptr);
  EXPECT_TRUE(Completed(kTYPE::SideStory));
  tm().PlayTutorial(kTYPE::SideStory);
  EXPECT_EQ(layer(), nullptr) << "a completed tour never shows again";
}

TEST_F(TutorialTest, ATourWithNoStepsIsRecordedAtOnce) {
  Start();
  // With no step to touch, playing the tour must itself send the record, and no layer may be left
  // behind.
  Play(kTYPE::CaseFile, {});
  ASSERT_TRUE(Settle());
  Frames(2);
  EXPECT_EQ(layer(), nullptr);
  EXPECT_TRUE(Completed(kTYPE::CaseFile));
}

// A lifted button moves under the layer and has its own click switched off. Its touch first
// records the tour; then the button goes home and its action runs once.
TEST_F(TutorialTest, AnEventStepIgnoresTheCoverAndOnlyTheLiftedButtonEndsItWithItsAction) {
  SetUpTemplates();
  Start();
  MakeScreen();
  Frames(1);
  // Kept before the lift changes the parent, to compare with after the tour.
  engine::Transform* home = go_->transform().parent();
  Play(kTYPE::MainEpisode, {Step(101), Step(102, 1, 100, 200, 1)});
  Tap(0, -500);
  ASSERT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->SelectObject(), &go_->gameObject());
  EXPECT_EQ(go_->transform().parent(), layer()->CacheTransform());
  EXPECT_FALSE(go_->enabled()) << "its own click is off while lifted";

  // Neither an empty spot nor the place of the other button may end an event step.
  Tap(0, -500);
  Tap(-100, -200);
  ASSERT_TRUE(Settle());
  EXPECT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->Index(), 1);
  EXPECT_EQ(fixedClicks, 0) << "the cover takes the touch";
  EXPECT_FALSE(tm().HasTutorial(kTYPE::MainEpisode));

  Tap(100, 200);
  ASSERT_TRUE(Settle());
  Frames(2);
  EXPECT_EQ(layer(), nullptr);
  EXPECT_EQ(goClicks, 1);
  EXPECT_EQ(go_->transform().parent(), home);
  EXPECT_TRUE(go_->enabled());
  EXPECT_TRUE(Completed(kTYPE::MainEpisode));
}

// The button's action waits for the server's record, so a failed record must leave the click count
// at zero, the tour unmarked and the layer open.
TEST_F(TutorialTest, ATourWhoseRecordFailsStaysForAnotherTry) {
  SetUpTemplates();
  Start();
  MakeScreen();
  Frames(1);
  // Without retry delays the failure shows after the first try instead of after a series of waits.
  nm().SetRetryDelays({});
  Play(kTYPE::MainEpisode, {Step(102, 1, 100, 200, 1)});
  ASSERT_NE(layer(), nullptr);
  service_.reset();  // the backend is out of reach
  Tap(100, 200);
  ASSERT_TRUE(FramesUntil([&] { return PopupShown(); }));
  popup_->OnBtnConfirm();
  ASSERT_TRUE(Settle());
  ASSERT_NE(layer(), nullptr) << "the tour is still there";
  EXPECT_EQ(goClicks, 0);
  EXPECT_FALSE(tm().HasTutorial(kTYPE::MainEpisode));
  // The lifted button answers again: a second try is sent (and fails the same way).
  Frames(2);
  // A second popup proves that the failed try did not leave the lifted button deaf to touches.
  Tap(100, 200);
  EXPECT_TRUE(FramesUntil([&] { return PopupShown(); }));
}

TEST_F(TutorialTest, AButtonNamedFixedIsNeverLifted) {
  SetUpTemplates();
  Start();
  MakeScreen();
  Frames(1);
  // The target matches the button's position exactly and the step has an event, so only the name
  // can keep it from being lifted.
  Play(kTYPE::MainMenu, {Step(201, 0, -100, -200, 1)});
  ASSERT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->SelectObject(), nullptr);
  EXPECT_TRUE(layer()->IsCoverEnabled());
  EXPECT_TRUE(fixed_->enabled());
}

// Closing by the back key must undo the lift but count as neither a completion nor a button press,
// so the same tour can be played again.
TEST_F(TutorialTest, TheBackKeyClosesTheTourWithoutRecordingIt) {
  SetUpTemplates();
  Start();
  MakeScreen();
  Frames(1);
  Play(kTYPE::MainEpisode, {Step(102, 1, 100, 200, 1)});
  ASSERT_NE(layer(), nullptr);
  PressBack();
  Frames(1);
  EXPECT_EQ(layer(), nullptr);
  EXPECT_TRUE(go_->enabled()) << "the lifted button went back";
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(tm().HasTutorial(kTYPE::MainEpisode));
  tm().PlayTutorial(kTYPE::MainEpisode);
  EXPECT_NE(layer(), nullptr) << "shown again next time";
}

}  // namespace
}  // namespace Vantor::testing
