/*
 * Opens the investigation report screen on the case file fixture and checks what it shows and what
 * it asks for. SetUp supplies a five-step reward table, and Open writes the user's progress,
 * pushes the screen and runs one frame, after which a test reads the steps, button and labels
 * back. The fixture's remain and adResult feed the screen its cool-down and ad outcome, while
 * adsShown, reportClicks and started record its requests. A start request is answered when the
 * test itself runs pendingStart, so a test changes the user data and remain first and then lets
 * the callback refresh the screen.
 */
#include "client/screens/casefile/ui_investigation_report.h"

#include <gtest/gtest.h>

#include "client/screens/casefile/ui_investigation_report_reward.h"
#include "tests/client/screens/casefile/casefile_fixture.h"

namespace Vantor::testing {
namespace {

class UIInvestigationReportTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    // The rows differ on purpose: step 1 has a single reward, which gives the text "10 clovers"
    // and one icon, and step 5 has three, which gives the row of icons.
    bundles.Put<engine::TextAsset>("scripts", std::string(kPrefix) + "Scripts/INVESTIGATE_JOURNAL.json",
                                   R"([{"INDEX": 1, "REWARD": [{"INDEX": 2000, "QTY": 10}]},
                                       {"INDEX": 2, "REWARD": [{"INDEX": 2000, "QTY": 15}, {"INDEX": 1000, "QTY": 1}]},
                                       {"INDEX": 3, "REWARD": [{"INDEX": 1000, "QTY": 2}]},
                                       {"INDEX": 4, "REWARD": [{"INDEX": 2000, "QTY": 20}, {"INDEX": 1001, "QTY": 1}]},
                                       {"INDEX": 5, "REWARD": [{"INDEX": 2000, "QTY": 30}, {"INDEX": 1000, "QTY": 3},
                                                               {"INDEX": 1001, "QTY": 1}]}])");
    // Matches the five table rows, and is the total in "Reports 0/5".
    SetValue(Constants::kIVALUE_INVESTIGATION_MAX, 5);
    SetValue(Constants::kIVALUE_INVESTIGATION_DELAY, 3600);
  }
  // Item 3103 held once makes the player ad-free, and a count of 0 does not. The user data has to
  // be in place before the push, because the screen is filled from it. EXPECT is used because a
  // fatal ASSERT cannot stand in a function that returns a value.
  UIInvestigationReport* Open(int done, bool adFree = false) {
    EXPECT_TRUE(User(R"({"INVESTIGATION_QTY": )" + std::to_string(done) + R"(, "ITEM": {"3103": )" +
                     (adFree ? "1" : "0") + "}}"));
    auto* report = gm().Push<UIInvestigationReport>(Constants::kPREFAB_UI_INVESTIGATION);
    Frames(1);
    return report;
  }
  // Gives step numbers counted from 1, not vector positions, so two finished steps should yield
  // {3}. The list is empty when no cursor is shown, as after the last step.
  static std::vector<int> Cursors(UIInvestigationReport* r) {
    std::vector<int> out;
    for (std::size_t i = 0; i < r->Steps().size(); ++i) {
      if (r->Steps()[i]->IsCursorShown()) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
  static std::vector<int> Done(UIInvestigationReport* r) {
    std::vector<int> out;
    for (std::size_t i = 0; i < r->Steps().size(); ++i) {
      if (r->Steps()[i]->IsRewarded()) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
};

TEST_F(UIInvestigationReportTest, AFreshReportPointsAtTheFirstStepAndCanStart) {
  UIInvestigationReport* r = Open(0);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Steps().size(), 5U);
  EXPECT_TRUE(r->EscapeEvent);
  EXPECT_EQ(Cursors(r), std::vector<int>{1});
  EXPECT_TRUE(Done(r).empty());
  EXPECT_EQ(r->QtyText(), "Reports 0/5");
  EXPECT_EQ(r->ButtonText(), "Investigate");
  EXPECT_EQ(r->ButtonSprite(), "reviewpu_2");
  // A cool-down that is over may read below zero, so this does not ask for exactly 0.
  EXPECT_LE(r->RemainTime(), 0);
  const UIInvestigationReportReward* first = r->Steps()[0];
  EXPECT_EQ(first->NoLabel()->text(), "Report 1");
  EXPECT_EQ(first->DescLabel()->text(), "Kitchen");
  EXPECT_EQ(first->RewardLabel()->text(), "10 clovers");
  ASSERT_EQ(first->ShownIcons().size(), 1U);
  EXPECT_EQ(first->ShownIcons()[0]->spriteName(), "ITEM_2000");
}

TEST_F(UIInvestigationReportTest, SeveralRewardsShowACentredRowOfIconsInsteadOfTheTemplate) {
  UIInvestigationReport* r = Open(0);
  const UIInvestigationReportReward* fifth = r->Steps()[4];
  const auto icons = fifth->ShownIcons();
  ASSERT_EQ(icons.size(), 3U);
  // The middle icon is the reference, so the check holds wherever the row is placed: the three sit
  // at base - 40, base and base + 40.
  const float base = icons[1]->transform().localPosition.x;
  EXPECT_FLOAT_EQ(icons[0]->transform().localPosition.x, base - 40);
  EXPECT_FLOAT_EQ(icons[2]->transform().localPosition.x, base + 40);
  EXPECT_EQ(icons[0]->spriteName(), "ITEM_2000");
  EXPECT_EQ(icons[1]->spriteName(), "ITEM_1000");
  EXPECT_EQ(icons[2]->spriteName(), "ITEM_1001");
  // Reopening makes no second set of copies.
  gm().Pop<UIInvestigationReport>();
  r = Open(0);
  EXPECT_EQ(r->Steps()[4]->ShownIcons().size(), 3U);
}

TEST_F(UIInvestigationReportTest, ACoolDownCountsDownOnTheGameClockInMinutesAndSeconds) {
  // 3725 seconds are 62 whole minutes (3720) and 5 seconds, hence "62:05"; two seconds later it
  // reads "62:03".
  remain = 3725;
  UIInvestigationReport* r = Open(2);
  EXPECT_EQ(Done(r), (std::vector<int>{1, 2}));
  EXPECT_EQ(Cursors(r), std::vector<int>{3});
  EXPECT_EQ(r->ButtonText(), "62:05") << "minutes are not wrapped at 60";
  r->OnBtn();
  Frames(1);
  EXPECT_EQ(adsShown, 0) << "nothing while the cool-down runs";
  EXPECT_FALSE(PopupShown());
  RunSeconds(2.0);
  EXPECT_EQ(r->ButtonText(), "62:03");
  // Seven frames of 600 seconds pass 4200 seconds, more than the 3723 left. The normal frame
  // length is put back before the last frame, which refreshes the button.
  SetFrameTime(600);
  Frames(7);
  SetFrameTime(1.0 / 60.0);
  Frames(1);
  EXPECT_LE(r->RemainTime(), 0);
  EXPECT_EQ(r->ButtonText(), "Investigate");
}

TEST_F(UIInvestigationReportTest, AtTheLastStepTheButtonSaysSoAndDoesNothing) {
  remain = 100;  // the last one's cool-down is not counted
  UIInvestigationReport* r = Open(5);
  EXPECT_EQ(Done(r), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(Cursors(r).empty());
  // Exactly 0 although remain is 100: with all five steps done the wait is dropped, not counted
  // down.
  EXPECT_EQ(r->RemainTime(), 0);
  EXPECT_EQ(r->ButtonText(), "All filed");
  EXPECT_EQ(r->ButtonSprite(), "reviewpu_2_1");
  r->OnBtn();
  Frames(1);
  EXPECT_EQ(adsShown, 0);
  EXPECT_FALSE(PopupShown());
}

TEST_F(UIInvestigationReportTest, AWatchedAdStartsTheNextStepAndItsCoolDown) {
  UIInvestigationReport* r = Open(1);
  r->OnBtn();
  Frames(1);
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), "Watch an ad?");
  EXPECT_EQ(adsShown, 0);
  popup_->OnBtnYes();
  Frames(1);
  EXPECT_EQ(adsShown, 1);
  EXPECT_EQ(reportClicks, 1);
  // The request carries the number of the step to start, which is one more than the finished
  // count: 1 done asks for 2.
  EXPECT_EQ(started, std::vector<int>{2});
  // The answer: the step is done and the cool-down runs.
  dm().UserData().INVESTIGATION_QTY = 2;
  remain = 3600;
  pendingStart();
  EXPECT_EQ(Done(r), (std::vector<int>{1, 2}));
  EXPECT_EQ(Cursors(r), std::vector<int>{3});
  EXPECT_EQ(r->QtyText(), "Reports 2/5");
  EXPECT_EQ(r->ButtonText(), "60:00");
}

// The item skips the question, not the outcome of the ad: the next test opens with the same item
// and a failed result still stops the step.
TEST_F(UIInvestigationReportTest, AnAdFreePlayerIsNotAskedFirst) {
  UIInvestigationReport* r = Open(0, true);
  r->OnBtn();
  Frames(1);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(started, std::vector<int>{1});
}

TEST_F(UIInvestigationReportTest, AnAdThatDidNotLoadOrWasSkippedChangesNothing) {
  struct Case {
    UIInvestigationReport::kADS result;
    const char* toast;
  };
  const Case cases[] = {{UIInvestigationReport::kADS::NotLoaded, "No ad"},
                        {UIInvestigationReport::kADS::Cancel, ""},
                        {UIInvestigationReport::kADS::Failed, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.result));
    gm().Pop<UIInvestigationReport>();
    // Without this wait the "No ad" toast of the first case could still be on screen when the
    // second expects no toast text.
    Frames(120);  // earlier toasts go
    adResult = c.result;
    UIInvestigationReport* r = Open(0, true);
    r->OnBtn();
    Frames(1);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(reportClicks, 0);
    EXPECT_EQ(ToastText(), c.toast);
    EXPECT_EQ(Cursors(r), std::vector<int>{1});
  }
}

TEST_F(UIInvestigationReportTest, AFailedRequestLeavesTheButtonToTryAgain) {
  UIInvestigationReport* r = Open(0, true);
  r->OnBtn();
  Frames(1);
  // INVESTIGATION_QTY stays 0 since nothing answers, so the second press asks for step 1 again and
  // started becomes {1, 1}.
  pendingStart = {};  // no answer: its callback never runs
  r->OnBtn();
  Frames(1);
  EXPECT_EQ(started, (std::vector<int>{1, 1}));
  PressBack();
  EXPECT_EQ(gm().GetObject<UIInvestigationReport>(), nullptr);
}

}  // namespace
}  // namespace Vantor::testing
