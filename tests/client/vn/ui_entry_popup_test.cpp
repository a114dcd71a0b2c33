/*
 * Pushes the story entry card once for each kind of story, checks its three labels, then lets it
 * run out. The card pops itself, and the callback given to Push fires exactly once.
 */
#include "client/vn/ui_entry_popup.h"

#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

class UIEntryPopupTest : public testing::StoryScreenTest {};

TEST_F(UIEntryPopupTest, TheCardNamesTheKindOfStoryAndPopsAtTheEndToStartIt) {
  SetTexts(R"([{"INDEX": 670000, "STRING": "Main story"}, {"INDEX": 670001, "STRING": "Prologue"},
               {"INDEX": 670002, "STRING": "Side story"}, {"INDEX": 623100, "STRING": "Ending"},
               {"INDEX": 701001, "STRING": "Low tide."}])");
  // Types 1 and 93 show a word in place of the number, so scene 10 of type 93 reads "Ending".
  // Types 2 and 5 print SCEN_NUMBER itself, and only type 5 changes the title.
  const struct {
    int type, scene;
    const char *no, *title;
  } cases[] = {{1, 0, "Prologue", "Main story"},
               {2, 4, "4", "Main story"},
               {5, 2, "2", "Side story"},
               {93, 10, "Ending", "Main story"}};
  for (const auto& c : cases) {
    int started = 0;
    auto* card = gm().Push<UIEntryPopup>(Constants::kPREFAB_UI_ENTRY_POPUP, [&] { ++started; });
    ASSERT_NE(card, nullptr);
    BASE_DIRECTION_SEQ_DATA row;
    row.TYPE = c.type;
    row.SCEN_NUMBER = c.scene;
    row.STRING_INDEX = 701001;
    card->UpdateUI(row);
    auto text = [&](const char* path) {
      return card->transform().Find(path)->gameObject().GetComponent<engine::UILabel>()->text();
    };
    EXPECT_EQ(text("Card/No"), c.no) << c.type;
    EXPECT_EQ(text("Card/Title"), c.title) << c.type;
    EXPECT_EQ(text("Card/Desc"), "Low tide.");
    // Long enough for the card to play through and pop, which also clears the way for the next
    // case's push.
    RunSeconds(2.7);
    EXPECT_FALSE(gm().HasKey<UIEntryPopup>()) << c.type;
    EXPECT_EQ(started, 1) << "the dispose callback starts the stepper";
  }
}

}  // namespace
}  // namespace Vantor
