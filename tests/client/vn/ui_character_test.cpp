/*
 * Takes one character presenter through its life: a row that shows it, Off and On, Hide, and a row
 * that clears it. Costume, face and face position come from bundle entries set up before the push,
 * and the results are read from the Body and Body/Face nodes.
 */
#include "client/vn/ui_character.h"

#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

class UICharacterTest : public testing::StoryScreenTest {};

TEST_F(UICharacterTest, CharacterShowsCostumeAndFaceAndHidesOnRequest) {
  // The face position is found by costume: CODE 6011 equals CHAR_CLOTH, and its 4 and 330 come
  // back as the local position of Body/Face. CHAR_FACE 2 only picks the sprite named "2".
  bundles.PutObject("object", std::string(kPrefix) + "Object/CharacterConstants.asset", "CharacterConstants",
                    {{"m_ListOfFacePos", {{{"CODE", 6011}, {"POS_x", 4}, {"POS_y", 330}}}}});
  PutPicture("costume", "Textures/Costume/6011", 56, 112);
  auto* character = gm().Push<UICharacter>(Constants::kPREFAB_UI_CHARACTER);
  ASSERT_NE(character, nullptr);
  VN_CHARACTER_DATA who;
  who.CHAR_STAND = 1;
  who.CHAR_CODE = 3;
  who.CHAR_CLOTH = 6011;
  who.CHAR_FACE = 2;
  // Raised as before any row, so that the check after UpdateUI shows the presenter lowered it
  // itself.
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

  // With CHAR_STAND at 0 the row hides the character although costume and face are still filled
  // in.
  who.CHAR_STAND = 0;
  character->UpdateUI(who);
  EXPECT_FALSE(character->gameObject().activeSelf());
}

}  // namespace
}  // namespace Vantor
