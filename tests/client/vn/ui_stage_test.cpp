/*
 * Runs the real character and cut-scene presenters on test bundles and checks what a script row
 * leaves on the stage. The tests raise EnableDirection before an update and then look whether the
 * presenter lowered it, which tells if the script would have to wait. Cut scenes also depend on
 * shared state: the user data lists the pictures already seen, and the director supplies auto mode
 * and side-story mode. A presenter keeps its state between rows, so the order of the updates
 * inside a test matters.
 */
#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "client/vn/ui_character.h"
#include "client/vn/ui_cut_scene.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

class UIStageTest : public testing::StoryScreenTest {
 protected:
  // A name of 0 makes a row without a picture; the tests use it to see whether the previous
  // picture is taken down or stays.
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
  // The flag goes up first, so finding it false afterwards proves that UpdateUI lowered it.
  void Present(UICutScene* cut, const VN_CUTSCENE_DATA& data) {
    cut->EnableDirection = true;
    cut->UpdateUI(data);
  }
  engine::UITexture* picture(UICutScene* cut) {
    return cut->transform().Find("Picture")->gameObject().GetComponent<engine::UITexture>();
  }
};

TEST_F(UIStageTest, CharacterShowsCostumeAndFaceAndHidesOnRequest) {
  // The face offset is looked up by costume: CODE 6011 equals CHAR_CLOTH below, so the face ends
  // up at (4, 330).
  bundles.PutObject("object", std::string(kPrefix) + "Object/CharacterConstants.asset", "CharacterConstants",
                    {{"m_ListOfFacePos", {{{"CODE", 6011}, {"POS_x", 4}, {"POS_y", 330}}}}});
  PutPicture("costume", "Textures/Costume/6011", 56, 112);
  auto* character = gm().Push<UICharacter>(Constants::kPREFAB_UI_CHARACTER);
  ASSERT_NE(character, nullptr);
  VN_CHARACTER_DATA who;
  who.CHAR_STAND = 1;
  // Code 3 selects the atlas Char_3, cloth 6011 the body texture, and face 2 the sprite named "2".
  who.CHAR_CODE = 3;
  who.CHAR_CLOTH = 6011;
  who.CHAR_FACE = 2;
  character->EnableDirection = true;
  character->UpdateUI(who);
  EXPECT_FALSE(character->EnableDirection) << "a character has no transition";
  EXPECT_TRUE(character->gameObject().activeSelf());
  EXPECT_TRUE(Asked("atlas", "Atlas/Char_3.asset"));
  auto* body = character->transform().Find("Body")->gameObject().GetComponent<engine::UITexture>();
  ASSERT_NE(body->mainTexture(), nullptr);
  EXPECT_EQ(body->width, 56) << "at its natural size";
  auto& face = character->transform().Find("Body/Face")->gameObject();
  EXPECT_TRUE(face.activeSelf());
  EXPECT_EQ(face.GetComponent<engine::UISprite>()->spriteName(), "2");
  EXPECT_EQ(face.transform().localPosition.x, 4.0f);
  EXPECT_EQ(face.transform().localPosition.y, 330.0f);

  character->Notify(UICharacter::kNOTIFY::Off);
  EXPECT_FALSE(character->gameObject().activeSelf());
  character->Notify(UICharacter::kNOTIFY::On);
  EXPECT_TRUE(character->gameObject().activeSelf());
  EXPECT_NE(body->mainTexture(), nullptr) << "the same picture comes back";

  character->Hide();
  character->Notify(UICharacter::kNOTIFY::On);
  EXPECT_FALSE(character->gameObject().activeSelf()) << "On only undoes Off";

  // With CHAR_STAND 0 the update leaves the character off the stage, although its code, costume
  // and face are still filled in.
  who.CHAR_STAND = 0;
  character->UpdateUI(who);
  EXPECT_FALSE(character->gameObject().activeSelf());
}

TEST_F(UIStageTest, CloseUpsAlreadySeenThisRoundAreSkippedOthersShowEveryTime) {
  PutPicture("cutscene", "Textures/CutScene/905", 64, 64);
  PutPicture("cutscene", "Textures/CutScene/12", 56, 42);
  // 905 counts as seen in this round, so its row is dropped: the flag falls at once and the script
  // is not held up.
  data().UserData().ROUND.CUT_SCENE = {905};
  UICutScene* cut = PushCutScene();
  Present(cut, Cut(905));
  EXPECT_FALSE(cut->EnableDirection);
  EXPECT_FALSE(cut->gameObject().activeSelf());

  // The first pass records 12 in FOLLOWING, yet the second pass shows the picture again, so that
  // list does not suppress it.
  for (int time = 0; time < 2; ++time) {
    Present(cut, Cut(12, 0, 10, -20));
    EXPECT_TRUE(cut->gameObject().activeSelf());
    EXPECT_NE(picture(cut)->mainTexture(), nullptr);
    EXPECT_EQ(picture(cut)->transform().localPosition.x, 10.0f);
    EXPECT_EQ(picture(cut)->transform().localScale.x, 1.25f) << "not a close-up: the template's scale";
  }
  // Picture 12 was shown twice but is recorded once, and the skipped 905 left no entry.
  EXPECT_EQ(data().UserData().FOLLOWING.CUT_SCENE, std::vector<int>{12});
  director->sideStory = true;
  Present(cut, Cut(12));
  EXPECT_EQ(data().UserData().SIDE_FOLLOWING.CUT_SCENE, std::vector<int>{12});
}

TEST_F(UIStageTest, ACutSceneWaitsForTouchesUnlessAutoAndComesDownAfterItsCheckRow) {
  PutPicture("cutscene", "Textures/CutScene/101", 56, 42);
  UICutScene* cut = PushCutScene();
  Present(cut, Cut(101, 1));
  EXPECT_TRUE(cut->EnableDirection);
  auto& hint = cut->transform().Find("TouchText")->gameObject();
  cut->FinishDirection();  // first touch: the entry animation jumps to its end
  EXPECT_TRUE(cut->EnableDirection);
  // The hint does not come up in the touch itself; the presenter needs a few frames to see that
  // the animation has stopped.
  Frames(8);
  EXPECT_TRUE(hint.activeSelf()) << "the hint shows once the animation stopped";
  cut->OnBtn();
  EXPECT_FALSE(cut->EnableDirection);

  Present(cut, Cut(0));
  EXPECT_FALSE(cut->gameObject().activeSelf()) << "the row after a CUT_CHECK row takes it down";

  director->autoMode = kAUTO::Auto;
  Present(cut, Cut(101));
  EXPECT_FALSE(cut->EnableDirection) << "auto play never waits for the picture";
  Present(cut, Cut(0));
  EXPECT_TRUE(cut->gameObject().activeSelf()) << "without CUT_CHECK it stays up";
}

TEST_F(UIStageTest, ANewPictureWithAPhotoAnnouncesIt) {
  // {0} receives the INDEX of the photo row whose CUT_NAME matches the picture: 102 gives No. 4,
  // while 103 has no row and raises no toast.
  SetTexts(R"([{"INDEX": 50009, "STRING": "New photo No. {0} in the case file."}])");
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
