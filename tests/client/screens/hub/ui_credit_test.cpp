// The credits after an ending and the first-collect card, over the demo content.

#include <gtest/gtest.h>

#include "client/core/text_format.h"
#include "client/core/ui_fade.h"
#include "client/data/constants.h"
#include "client/screens/hub/story_screen_hooks.h"
#include "client/screens/hub/ui_credit.h"
#include "client/screens/hub/ui_first_collect_ending.h"
#include "tests/client/screens/hub/demo_hub_fixture.h"

namespace Vantor::testing {
namespace {

// Opens the credits straight from an ending row, with no story played before. The illustration
// hooks are global and some tests replace them, so they are saved here and restored in TearDown.
class CreditTest : public DemoHubTest {
 protected:
  void SetUp() override {
    DemoHubTest::SetUp();
    if (IsSkipped()) return;
    hooks_ = GetIllustHooks();
    // The Twitter record for picture 90001 marks that service as already shared to, which the
    // reward marker test depends on.
    SignInWith(R"("ROUND": {"MAIN_INDEX": 11}, "TWITTER_SHARED": {"90001": 1})");
  }
  void TearDown() override {
    GetIllustHooks() = hooks_;
    DemoHubTest::TearDown();
  }
  // Finds the first ending of a kind. A missing one is reported as a failure, but the function
  // must still return a reference, so it falls back to the first row and needs a list that is not
  // empty.
  const ENDING_SEQ_DATA& Ending(int type) {
    for (const ENDING_SEQ_DATA& row : director().EndingSeqList()) {
      if (row.TYPE == type) return row;
    }
    ADD_FAILURE() << "no ending of type " << type;
    return director().EndingSeqList().front();
  }
  // The close callback counts into `closed`. The row is handed over after the push, since the
  // credits have nothing to show until UpdateUI.
  UICredit* Open(const BASE_DIRECTION_SEQ_DATA& row) {
    auto* credit = gm().Push<UICredit>(Constants::kPREFAB_UI_CREDIT, [this] { ++closed; });
    if (credit != nullptr) credit->UpdateUI(row);
    return credit;
  }
  // Frames until the credits reach their share page; how many it took.
  int FramesToSharePage(UICredit* credit) {
    int frames = 0;
    // The cap of 5000 frames turns a scroll that gets stuck into a failed comparison instead of an
    // endless loop.
    while (!credit->IsShowShareUI() && frames < 5000) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
  int closed = 0;

 private:
  IllustHooks hooks_;
};

TEST_F(CreditTest, TheCreditsScrollOffTheTopThenTheBackKeyWalksThroughTheSharePage) {
  UICredit* credit = Open(Ending(StoryKind::kNormalEnding));
  ASSERT_NE(credit, nullptr);
  EXPECT_FALSE(credit->IsShareButtonsShown());
  EXPECT_NE(credit->CreditText().find("Thank you for playing."), std::string::npos);
  // Taken before any frame runs, because the remaining distance shrinks as the text moves.
  const float distance = credit->RemainMoveY();
  EXPECT_GT(distance, 1280);
  const int frames = FramesToSharePage(credit);
  // At 5 units a frame a distance of 2000 would take 400 frames; the 2 allows for the frames at
  // either end.
  EXPECT_NEAR(frames, distance / UICredit::kDEFAULT_SPEED, 2) << "5 units a frame";
  EXPECT_TRUE(credit->IsShareButtonsShown());

  // View mode hides the buttons; back brings them again; a second back fades out and closes.
  credit->OnTouchViewMode();
  EXPECT_FALSE(credit->IsShareButtonsShown());
  // Back leaves view mode first and closes on the next press, so the screen must still be
  // registered after this one.
  PressBack();
  EXPECT_TRUE(credit->IsShareButtonsShown());
  EXPECT_TRUE(gm().HasKey<UICredit>());
  PressBack();
  EXPECT_TRUE(gm().HasKey<UIFade>());
  Frames(120);
  EXPECT_FALSE(gm().HasKey<UICredit>());
  EXPECT_EQ(closed, 1);
}

TEST_F(CreditTest, BackDuringTheScrollSkipsToTheSharePageAndFastModeHalvesTheScroll) {
  UICredit* credit = Open(Ending(StoryKind::kNormalEnding));
  Frames(3);
  PressBack();
  EXPECT_TRUE(credit->IsShowShareUI());
  EXPECT_TRUE(credit->IsShareButtonsShown());
  // The first credits are closed so that the second Open starts its scroll from the beginning.
  gm().Pop<UICredit>();

  credit = Open(Ending(StoryKind::kNormalEnding));
  const float distance = credit->RemainMoveY();
  credit->OnTouchFast();
  EXPECT_NEAR(FramesToSharePage(credit), distance / UICredit::kFAST_SPEED, 2);
}

TEST_F(CreditTest, TheHiddenEndingRollsItsOwnCredits) {
  EXPECT_EQ(UICredit::CreditTable(Ending(StoryKind::kHiddenEnding)), "ENDINGCREDIT_T");
  UICredit* credit = Open(Ending(StoryKind::kHiddenEnding));
  EXPECT_NE(credit->CreditText().find("Han Yeon-hwa, who carried the lantern"), std::string::npos);
}

TEST_F(CreditTest, AServiceAlreadySharedToShowsNoRewardAndSharingHidesTheMarker) {
  std::vector<IllustHooks::kSHARE> shared;
  std::function<void()> complete;
  // Set before the credits open, as the markers depend on it: the following test leaves this hook
  // alone and sees no marker at all.
  GetIllustHooks().isShareable = [](const BASE_DIRECTION_SEQ_DATA&) { return true; };
  // Keeps the completion callback instead of running it, so the test can look at the marker
  // between the touch and the finished share.
  GetIllustHooks().share = [&](IllustHooks::kSHARE kind, const BASE_DIRECTION_SEQ_DATA&, std::function<void()> done) {
    shared.push_back(kind);
    complete = std::move(done);
  };
  const ENDING_SEQ_DATA& ending = Ending(StoryKind::kNormalEnding);
  // Guards the setup: if this ending had another picture number, the Twitter record would not
  // apply and the marker checks would mean nothing.
  ASSERT_EQ(DataManager::GetIllustIndex(ending), 90001) << "the shared record names this picture";
  UICredit* credit = Open(ending);
  PressBack();
  EXPECT_TRUE(credit->IsFacebookRewardShown());
  EXPECT_FALSE(credit->IsTwitterRewardShown());
  EXPECT_TRUE(credit->IsInstagramRewardShown());

  credit->OnTouchShareFacebook();
  EXPECT_TRUE(credit->IsFacebookRewardShown()) << "until the share completes";
  complete();
  EXPECT_FALSE(credit->IsFacebookRewardShown());
  credit->OnTouchShareTwitter();
  // The missing Twitter marker concerns the reward alone; the touch still sends a share.
  EXPECT_EQ(shared, (std::vector{IllustHooks::kSHARE::Facebook, IllustHooks::kSHARE::Twitter}));
}

TEST_F(CreditTest, WithNothingToShareWithNoMarkerIsOffered) {
  UICredit* credit = Open(Ending(StoryKind::kNormalEnding));
  PressBack();
  EXPECT_FALSE(credit->IsFacebookRewardShown());
  EXPECT_FALSE(credit->IsInstagramRewardShown());
}

TEST_F(CreditTest, TheFirstCollectCardNamesTheEndingAndCountsTheCollection) {
  const ENDING_SEQ_DATA& ending = Ending(StoryKind::kHappyEnding);
  int closes = 0;
  auto* card = gm().Push<UIFirstCollectEnding>(Constants::kPREFAB_UI_FIRST_COLLECT_ENDING, [&] { ++closes; });
  ASSERT_NE(card, nullptr);
  card->UpdateUI(ending);
  // The second argument is the collection count, which is 0 for this account as no ending has been
  // recorded.
  EXPECT_EQ(card->Text(), FormatText(Bundle(UIFirstCollectEnding::kTEXT_COLLECTED),
                                     {director().GetEndingName(ending.SCEN_NUMBER), "0"}));
  // Checks the name by itself too, because the comparison above would also pass if the text had no
  // place for it.
  EXPECT_NE(card->Text().find(director().GetEndingName(ending.SCEN_NUMBER)), std::string::npos);
  PressBack();
  EXPECT_FALSE(gm().HasKey<UIFirstCollectEnding>());
  EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace Vantor::testing
