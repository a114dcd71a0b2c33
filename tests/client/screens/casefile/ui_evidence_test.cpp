/*
 * Tests the evidence board, from which cards it pins and where, to what a touch on a card leads
 * to. Open() loads the available cards, the owned ones and the player's keys and clovers, then
 * pushes the board. A touch opens the picture of an owned card, requests a free one at once, and
 * asks about the price of any other through UIItemPopup. A request is noted in bought and stays
 * open until AnswerBuy() answers it, and only then may the picture appear. Notify() is how the
 * marks, the cards and the progress text are brought up to date.
 */
#include "client/screens/casefile/ui_evidence.h"

#include <gtest/gtest.h>

#include "client/screens/casefile/ui_evidence_popup.h"
#include "client/screens/casefile/ui_evidence_slot.h"
#include "tests/client/screens/casefile/casefile_fixture.h"

namespace Vantor::testing {
namespace {

// Clovers come before keys in the arguments, so Card(2, "EV_BOTH", 10, 2) costs 10 clovers or 2
// keys. The last argument is the EVID_PRE of the card this one follows, not its index.
EVIDENCE_DATA Card(int index, const std::string& code, int clovers, int keys, const std::string& need = "") {
  EVIDENCE_DATA e;
  e.INDEX = index;
  e.EVID_PRE = code;
  e.CLOVER = clovers;
  e.KEY = keys;
  e.NEED_EVID = need;
  return e;
}

class UIEvidenceTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    // 1 free, 2 keys and clovers, 3 clovers, 4 replaced on the board by its follow-up 5.
    dm().m_ListOfEvidenceData = {Card(1, "EV_FREE", 0, 0), Card(2, "EV_BOTH", 10, 2),
                                 Card(3, "EV_CLOVER", 15, 0), Card(4, "EV_FIRST", 0, 1),
                                 Card(5, "EV_FOLLOW", 0, 3, "EV_FIRST")};
    // Only cards 1 and 2 have a place and only card 1 has one for its new mark, which leaves the
    // others to test the fallback.
    bundles.PutObject(
        "object", std::string(kPrefix) + "Object/EvidenceConstants.asset", "EvidenceConstants",
        {{"m_ListOfEvidencePos",
          {{{"CODE", 1}, {"POS_x", -200}, {"POS_y", 300}}, {{"CODE", 2}, {"POS_x", 0}, {"POS_y", 300}}}},
         {"m_ListOfNewEvidencePos", {{{"CODE", 1}, {"POS_x", -150}, {"POS_y", 380}}}}});
  }
  // The first two arguments are JSON objects keyed by card INDEX: the cards available and the
  // cards owned. The default of 5 keys and 30 clovers covers every price in the table, so a
  // shortage has to be asked for.
  UIEvidence* Open(const std::string& prev, const std::string& owned = "{}", int keys = 5, int clovers = 30) {
    EXPECT_TRUE(User(R"({"EVIDENCE_PREV": )" + prev + R"(, "EVIDENCE": )" + owned + R"(, "ITEM": {"1000": )" +
                     std::to_string(keys) + R"(, "2000": )" + std::to_string(clovers) + "}}"));
    auto* board = gm().Push<UIEvidence>(Constants::kPREFAB_UI_EVIDENCE);
    Frames(1);
    return board;
  }
  static UIEvidenceSlot* CardOf(UIEvidence* board, int index) {
    for (UIEvidenceSlot* card : board->Cards()) {
      if (card->Data() && card->Data()->INDEX == index) return card;
    }
    return nullptr;
  }
  // Reads Data() without a null check, so it expects each card on the board to have its row.
  static std::vector<int> Shown(UIEvidence* board) {
    std::vector<int> out;
    for (UIEvidenceSlot* card : board->Cards()) out.push_back(card->Data()->INDEX);
    return out;
  }
  UIItemPopup* ItemPopup() { return gm().GetObject<UIItemPopup>(); }
};

TEST_F(UIEvidenceTest, TheBoardPinsEveryAvailableCardOnceItsFollowUpIsNotAvailable) {
  // The cards are listed out of order on purpose. The depths below still equal the INDEX, 1 for
  // card 1 and 5 for card 5, so they do not come from the order of the records.
  UIEvidence* board = Open(R"({"3": 1, "1": 1, "4": 1, "5": 1, "2": 1})", R"({"1": 1, "3": 1})");
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->EscapeEvent);
  EXPECT_FALSE(board->TopCheckable);
  std::vector<int> shown = Shown(board);
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 5})) << "card 4 gives its place to its follow-up 5";
  // Counts the owned cards, 1 and 3, not the four that are pinned.
  EXPECT_EQ(board->Progress(), "Evidence: 2");

  UIEvidenceSlot* first = CardOf(board, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().localPosition, (engine::Vec3{-200, 300, 0}));
  EXPECT_EQ(first->Sprite()->spriteName(), "EV_FREE");
  EXPECT_EQ(first->Sprite()->depth, 1);
  EXPECT_EQ(CardOf(board, 5)->Sprite()->depth, 5);
  // The mark's place is the board's, the card being its parent.
  EXPECT_EQ(first->NewMark()->transform().localPosition, (engine::Vec3{50, 80, 0}));
  // A card the asset places nowhere sits at the board's origin.
  EXPECT_EQ(CardOf(board, 3)->transform().localPosition, (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(Asked("atlas", "Atlas/Evidence.prefab"));
}

TEST_F(UIEvidenceTest, NewMarksStayUntilTouchedAndArePerUser) {
  UIEvidence* board = Open(R"({"1": 1, "2": 1})", R"({"1": 1})");
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(CardOf(board, 1)->IsNewShown());
  EXPECT_TRUE(CardOf(board, 2)->IsNewShown());
  CardOf(board, 1)->onTouch();  // owned: its picture opens
  Frames(1);
  EXPECT_FALSE(CardOf(board, 1)->IsNewShown());
  gm().Pop<UIEvidencePopup>();

  // The lobby's page changes hide and re-read the marks; the board's tutorial follows a check.
  board->Notify(UIEvidence::kNOTIFY::HideNew);
  EXPECT_FALSE(CardOf(board, 2)->IsNewShown());
  board->Notify(UIEvidence::kNOTIFY::CheckNew);
  EXPECT_FALSE(CardOf(board, 1)->IsNewShown());
  EXPECT_TRUE(CardOf(board, 2)->IsNewShown());
  EXPECT_EQ(tutorials, std::vector<std::string>{"Evidence"});

  // Another account on this device has seen nothing yet.
  user = "user-b";
  board->Notify(UIEvidence::kNOTIFY::CheckNew);
  EXPECT_TRUE(CardOf(board, 1)->IsNewShown());
  user = "user-a";
  board->Notify(UIEvidence::kNOTIFY::Refresh);
  EXPECT_FALSE(CardOf(board, 1)->IsNewShown()) << "kept across a rebuild";
}

TEST_F(UIEvidenceTest, AnOwnedCardOpensItsPictureWhichTheBackKeyCloses) {
  PutPicture("evidence", "Textures/Evidence/EV_FREE", 60, 80);
  UIEvidence* board = Open(R"({"1": 1})", R"({"1": 1})");
  CardOf(board, 1)->onTouch();
  Frames(1);
  auto* popup = gm().GetObject<UIEvidencePopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->Texture()->mainTexture(), nullptr);
  // The popup takes the size of the loaded picture, 60 by 80.
  EXPECT_EQ(popup->Texture()->width, 60);
  EXPECT_EQ(popup->Texture()->height, 80);
  EXPECT_TRUE(bought.empty());
  PressBack();
  Frames(1);
  EXPECT_EQ(gm().GetObject<UIEvidencePopup>(), nullptr);
}

TEST_F(UIEvidenceTest, AFreeCardIsTakenWithoutAQuestionAndOpensOnceOwned) {
  UIEvidence* board = Open(R"({"1": 1})");
  CardOf(board, 1)->onTouch();
  Frames(1);
  EXPECT_EQ(ItemPopup(), nullptr);
  EXPECT_EQ(bought, std::vector<int>{1});
  EXPECT_EQ(gm().GetObject<UIEvidencePopup>(), nullptr) << "not before the answer";
  AnswerBuy();
  EXPECT_NE(gm().GetObject<UIEvidencePopup>(), nullptr);
  // Spending events are sent for keys or clovers, so a card without a price must leave this list
  // empty even after a successful answer.
  EXPECT_TRUE(buyEvents.empty()) << "nothing was spent";
}

// Which price a card asks, and what a confirmed question sends.
TEST_F(UIEvidenceTest, APricedCardAsksInKeysBeforeCloversAndBuysOnConfirm) {
  struct Case {
    const char* what;
    int index;
    int item;
    const char* qty;
    const char* event;
  };
  const Case cases[] = {{"keys win over clovers", 2, Constants::kITEM_KEY, "x 2", "keys"},
                        {"clovers alone", 3, Constants::kITEM_CLOVER, "x 15", "clovers"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's lists outlive a pass of the loop, so they are emptied and the old board is
    // closed before the next case.
    bought.clear();
    buyEvents.clear();
    gm().Pop<UIEvidence>();
    UIEvidence* board = Open(R"({"2": 1, "3": 1})");
    CardOf(board, c.index)->onTouch();
    Frames(1);
    UIItemPopup* ask = ItemPopup();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->Title(), "Unlock?");
    EXPECT_EQ(ask->Quantity(), c.qty);
    EXPECT_EQ(ask->Icon(), "ITEM_" + std::to_string(c.item));
    ask->OnTouchConfirm();
    Frames(1);
    // Confirming only sends the request. The spending event and the picture are checked after the
    // answer.
    EXPECT_EQ(bought, std::vector<int>{c.index});
    AnswerBuy();
    EXPECT_EQ(buyEvents, std::vector<std::string>{c.event});
    ASSERT_NE(gm().GetObject<UIEvidencePopup>(), nullptr);
    gm().Pop<UIEvidencePopup>();
  }
}

TEST_F(UIEvidenceTest, TooFewKeysShowTheShortagePopupAndSendNothing) {
  // Card 2 costs 2 keys and the player has 1. The 500 clovers would easily cover its clover price
  // of 10, but the board must not fall back on them.
  UIEvidence* board = Open(R"({"2": 1})", "{}", 1, 500);
  CardOf(board, 2)->onTouch();
  Frames(1);
  ItemPopup()->OnTouchConfirm();
  Frames(1);
  EXPECT_TRUE(bought.empty());
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), "Too few keys");
}

TEST_F(UIEvidenceTest, ACancelledQuestionSendsNothing) {
  UIEvidence* board = Open(R"({"3": 1})");
  CardOf(board, 3)->onTouch();
  Frames(1);
  ItemPopup()->OnTouchCancel();
  Frames(1);
  EXPECT_TRUE(bought.empty());
  EXPECT_EQ(gm().GetObject<UIEvidencePopup>(), nullptr);
}

TEST_F(UIEvidenceTest, AFailedRequestLeavesTheCardAsItWasToTryAgain) {
  UIEvidence* board = Open(R"({"1": 1})");
  CardOf(board, 1)->onTouch();
  Frames(1);
  // Dropping the callback leaves the board without any answer. The second touch must send a new
  // request, so the card may not stay blocked by the first.
  pendingBuy = {};  // the request failed: its callback never runs
  EXPECT_EQ(gm().GetObject<UIEvidencePopup>(), nullptr);
  CardOf(board, 1)->onTouch();
  Frames(1);
  EXPECT_EQ(bought, (std::vector<int>{1, 1}));
  AnswerBuy();
  EXPECT_NE(gm().GetObject<UIEvidencePopup>(), nullptr);
}

TEST_F(UIEvidenceTest, RefreshRebuildsFromTheRecordsAndProgressFollowsAPurchase) {
  UIEvidence* board = Open(R"({"4": 1})");
  EXPECT_EQ(Shown(board), std::vector<int>{4});
  // Card 5 names EV_FIRST as the card it follows, so once it is available the rebuilt board shows
  // it in place of card 4.
  dm().UserData().EVIDENCE_PREV.push_back(5);
  board->Notify(UIEvidence::kNOTIFY::Refresh);
  EXPECT_EQ(Shown(board), std::vector<int>{5});
  EXPECT_EQ(scene().FindObjectsOfType<UIEvidenceSlot>().size(), 1U) << "card 4 went back to the pool for 5";
  // Changing the records alone does not alter the text, which stays at 0 until RefreshProgress is
  // sent.
  dm().UserData().EVIDENCE.push_back(5);
  EXPECT_EQ(board->Progress(), "Evidence: 0");
  board->Notify(UIEvidence::kNOTIFY::RefreshProgress);
  EXPECT_EQ(board->Progress(), "Evidence: 1");
}

}  // namespace
}  // namespace Vantor::testing
