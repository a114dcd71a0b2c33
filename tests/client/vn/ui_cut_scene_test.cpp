/*
 * Covers when a cut scene picture is shown, how long it holds the story up and when it comes down.
 * Rows are built by Cut and sent by Present, and EnableDirection tells whether the presenter is
 * still waiting. What was shown is recorded in the user data, in a list that depends on whether a
 * side story runs. A picture that has a photo row also raises a toast.
 */
#include "client/vn/ui_cut_scene.h"

#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

class UICutSceneTest : public testing::StoryScreenTest {
 protected:
  VN_CUTSCENE_DATA Cut(int name, int check = 0, int x = 0, int y = 0) {
    VN_CUTSCENE_DATA cut;
    cut.CUT_NAME = name;
    cut.CUT_CHECK = check;
    cut.CUT_X = x;
    cut.CUT_Y = y;
    return cut;
  }
  UICutScene* PushCutScene() {
    auto* cut = gm().Push<UICutScene>(Constants::kPREFAB_UI_CUT_SCENE);
    EXPECT_NE(cut, nullptr);
    return cut;
  }
  // Raising EnableDirection first is what gives the later checks meaning: false afterwards means
  // the presenter finished by itself.
  void Present(UICutScene* cut, const VN_CUTSCENE_DATA& data) {
    cut->EnableDirection = true;
    cut->UpdateUI(data);
  }
  engine::UITexture* picture(UICutScene* cut) {
    return cut->transform().Find("Picture")->gameObject().GetComponent<engine::UITexture>();
  }
};

TEST_F(UICutSceneTest, CloseUpsAlreadySeenThisRoundAreSkippedOthersShowEveryTime) {
  PutPicture("cutscene", "Textures/CutScene/905", 64, 64);
  PutPicture("cutscene", "Textures/CutScene/12", 56, 42);
  // 905 counts as seen in this round before it is presented, so its row ends at once and shows
  // nothing.
  data().UserData().ROUND.CUT_SCENE = {905};
  UICutScene* cut = PushCutScene();
  Present(cut, Cut(905));
  EXPECT_FALSE(cut->EnableDirection);
  EXPECT_FALSE(cut->gameObject().activeSelf());

  // The second pass meets a picture that the first has already recorded. It must still show, and
  // the record below must still hold 12 once, not twice.
  for (int time = 0; time < 2; ++time) {
    Present(cut, Cut(12, 0, 10, -20));
    EXPECT_TRUE(cut->gameObject().activeSelf());
    EXPECT_NE(picture(cut)->mainTexture(), nullptr);
    EXPECT_EQ(picture(cut)->transform().localPosition.x, 10.0f);
    EXPECT_EQ(picture(cut)->transform().localScale.x, 1.25f) << "not a close-up: the template's scale";
  }
  EXPECT_EQ(data().UserData().FOLLOWING.CUT_SCENE, std::vector<int>{12});
  director->sideStory = true;
  // The same picture is now recorded in the side story's own list.
  Present(cut, Cut(12));
  EXPECT_EQ(data().UserData().SIDE_FOLLOWING.CUT_SCENE, std::vector<int>{12});
}

TEST_F(UICutSceneTest, ACutSceneWaitsForTouchesUnlessAutoAndComesDownAfterItsCheckRow) {
  PutPicture("cutscene", "Textures/CutScene/101", 56, 42);
  UICutScene* cut = PushCutScene();
  Present(cut, Cut(101, 1));
  EXPECT_TRUE(cut->EnableDirection);
  auto& hint = cut->transform().Find("TouchText")->gameObject();
  cut->FinishDirection();  // first touch: the entry animation jumps to its end
  EXPECT_TRUE(cut->EnableDirection);
  Frames(8);
  EXPECT_TRUE(hint.activeSelf()) << "the hint shows once the animation stopped";
  // The second touch, made after the animation stopped, is the one that lets the story go on.
  cut->OnBtn();
  EXPECT_FALSE(cut->EnableDirection);

  // A row with CUT_NAME 0 has no picture. It takes the old one down only if the row before it had
  // CUT_CHECK set, as Cut(101, 1) did.
  Present(cut, Cut(0));
  EXPECT_FALSE(cut->gameObject().activeSelf()) << "the row after a CUT_CHECK row takes it down";

  director->autoMode = kAUTO::Auto;
  Present(cut, Cut(101));
  EXPECT_FALSE(cut->EnableDirection) << "auto play never waits for the picture";
  Present(cut, Cut(0));
  EXPECT_TRUE(cut->gameObject().activeSelf()) << "without CUT_CHECK it stays up";
}

TEST_F(UICutSceneTest, ANewPictureWithAPhotoAnnouncesIt) {
  SetTexts(R"([{"INDEX": 50009, "STRING": "New photo No. {0} in the case file."}])");
  // The toast prints the row's INDEX, 4, and not the picture number 102. 103 has no row here and
  // so stays silent.
  bundles.Put<engine::TextAsset>("scripts", std::string(kPrefix) + "Scripts/CUTSCENE_PHOTO.json",
                                 R"([{"INDEX": 4, "CUT_NAME": 102}])");
  UICutScene* cut = PushCutScene();
  Present(cut, Cut(103));
  EXPECT_TRUE(Toasts().empty());
  Present(cut, Cut(102));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"New photo No. 4 in the case file."});
}

}  // namespace
}  // namespace Vantor
