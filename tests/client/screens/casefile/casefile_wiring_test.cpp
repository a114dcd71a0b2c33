/*
 * Checks that BindCaseFileScreens fills both sets of hooks and that calling them reaches the real
 * screens. The hooks are called one after another in a single scene, and the result is read from
 * the screen gm() then returns or from what the fixture recorded. Later steps therefore run with
 * the earlier screens still in place.
 */
#include "client/screens/casefile/casefile_wiring.h"

#include <gtest/gtest.h>

#include "client/screens/casefile/ui_case_file.h"
#include "client/screens/casefile/ui_case_file_illust.h"
#include "client/screens/casefile/ui_evidence.h"
#include "client/screens/casefile/ui_evidence_slot.h"
#include "client/screens/casefile/ui_investigation_report.h"
#include "tests/client/screens/casefile/casefile_fixture.h"

namespace Vantor::testing {
namespace {

using CaseFileWiringTest = CaseFileTest;

TEST_F(CaseFileWiringTest, TheLobbysEntriesOpenTheseScreens) {
  HubHooks hooks;
  IllustHooks illust;
  BindCaseFileScreens(hooks, illust);
  // These two assertions end the test if an entry was left unset, since the steps below call
  // straight through them.
  ASSERT_TRUE(hooks.pushEvidence && hooks.notifyEvidence && hooks.pushInvestigation && hooks.pushCaseFile);
  ASSERT_TRUE(illust.pushIllust && illust.isShareable && illust.share);

  EVIDENCE_DATA card;
  card.INDEX = 1;
  card.EVID_PRE = "EV_ONE";
  dm().m_ListOfEvidenceData = {card};
  ASSERT_TRUE(User(R"({"EVIDENCE_PREV": {"1": 1}})"));
  engine::SceneObject* page = scene().CreateObject("Page");
  hooks.pushEvidence(&page->transform());
  auto* board = gm().GetObject<UIEvidence>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->transform().parent(), &page->transform());
  ASSERT_EQ(board->Cards().size(), 1U);
  EXPECT_TRUE(board->Cards()[0]->IsNewShown());
  // The hook takes plain text, which has to arrive as the board's own HideNew notice.
  hooks.notifyEvidence("HideNew");
  EXPECT_FALSE(board->Cards()[0]->IsNewShown());
  hooks.notifyEvidence("NoSuchCode");  // ignored

  hooks.pushInvestigation();
  EXPECT_NE(gm().GetObject<UIInvestigationReport>(), nullptr);
  hooks.pushCaseFile();
  EXPECT_NE(gm().GetObject<UICaseFile>(), nullptr);

  // The side stories' and the credits' way to the illustration and its sharing.
  BASE_DIRECTION_SEQ_DATA side;
  side.INDEX = 1046;  // the one illustration that stays in the game
  side.SCEN_NUMBER = 6;
  side.TYPE = 5;
  EXPECT_FALSE(illust.isShareable(side));
  // Scene and type stay the same, so the INDEX alone turns the answer from no to yes.
  side.INDEX = 1045;
  EXPECT_TRUE(illust.isShareable(side));
  illust.pushIllust(side);
  EXPECT_NE(gm().GetObject<UICaseFileIllust>(), nullptr);
  bool shared = false;
  illust.share(IllustHooks::kSHARE::Twitter, side, [&] { shared = true; });
  ASSERT_EQ(rewards.size(), 1U);
  EXPECT_EQ(rewards[0].type, 1);
  // Runs the held answer to the reward request, after which the caller's callback must have been
  // called.
  pendingReward();
  EXPECT_TRUE(shared);
}

}  // namespace
}  // namespace Vantor::testing
