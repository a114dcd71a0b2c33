/*
 * Opens the log screen on three spoken lines and checks the entries made for them: order, names,
 * colours, and positions that follow from each entry's height. Closing it with the back key must
 * resume the story and return the entries to their pool.
 */
#include "client/vn/ui_script_log.h"

#include <gtest/gtest.h>

#include "client/data/constants.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

class UIScriptLogTest : public testing::StoryScreenTest {};

TEST_F(UIScriptLogTest, ListsTheLinesInOrderStackedByHeightWithNameColours) {
  SetTexts(R"([{"INDEX": 1, "STRING": "Sehui"}, {"INDEX": 4, "STRING": "Inspector Bae"}])");
  // Each entry is a speaker code and a line. The second is long enough to wrap, and code 0 has no
  // name among the texts above.
  director->log = {{1, "Who left the door open?"},
                   {4, "Not I. The tide came in at nine, and the causeway was under water until well past midnight, "
                       "so nobody could have walked across."},
                   {0, "The clock struck ten."}};
  auto* log = gm().Push<UIScriptLog>(Constants::kPREFAB_UI_LOG_SCRIPT);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(director->pauses, 1);
  ASSERT_EQ(log->Slots().size(), 3u);
  // Heights and positions are read only after two frames, which leaves the entries time to be laid
  // out.
  Frames(2);
  const auto& slots = log->Slots();
  EXPECT_EQ(slots[0]->Name()->text(), "Sehui");
  EXPECT_EQ(slots[1]->Name()->text(), "Inspector Bae");
  EXPECT_EQ(slots[1]->Talk()->text(), director->log[1].SCRIPT);
  EXPECT_EQ(slots[0]->Name()->color, engine::Color::FromRgba8(0xE9, 0xC7, 0x7B)) << "the heroine's colour";
  EXPECT_EQ(slots[1]->Name()->color, engine::Color::FromRgba8(0x8F, 0xD3, 0xD0));
  EXPECT_EQ(slots[2]->Name()->color, engine::Color::FromRgba8(0x8F, 0xD3, 0xD0));

  // The first entry sits at -400 and each one below it starts where the one above ends, so y drops
  // by the height of the entry just checked.
  float y = -400;
  for (const UIScriptLogSlot* slot : slots) {
    EXPECT_TRUE(slot->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(slot->transform().localPosition.y, y);
    y -= slot->GetHeight();
  }
  EXPECT_GT(slots[1]->GetHeight(), slots[0]->GetHeight()) << "a wrapped line makes a taller entry";
  EXPECT_GE(slots[0]->GetHeight(), 20.0f + slots[0]->Talk()->printedSize().y) << "the interval is added";

  PressBack();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIScriptLog>());
  EXPECT_EQ(director->resumes, 1);
  // All three entries must come back, or each opening of the log would leave some behind.
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIScriptLogSlot>(), 3u);
}

}  // namespace
}  // namespace Vantor
