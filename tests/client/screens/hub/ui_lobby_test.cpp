/*
 * Drives the lobby screen from start to finish with its outside world replaced by recorders. The
 * fixture writes script rows and value data, then points the lobby's services and the hub hooks at
 * lambdas that append to `played` (story and repair calls) or `shown` (popups and tutorials). A
 * test sets the fixture's fields, calls `Open` to load a user from JSON and push the lobby, and
 * compares those two lists and the screen's state. The lambdas read the fields when they are
 * called, so a test can also change them while a lobby is open.
 */
#include "client/screens/hub/ui_lobby.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/core/not_available.h"
#include "client/core/preference_manager.h"
#include "client/core/ui_caution.h"
#include "client/net/title_hooks.h"
#include "client/screens/hub/ui_lobby_chracter.h"
#include "tests/client/screens/hub/hub_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace Vantor::testing {
namespace {

class UILobbyTest : public HubTest {
 protected:
  void SetUp() override {
    HubTest::SetUp();
    // Each range holds a single string, so the tip cannot vary: character code 1 gives 900 and
    // code 2 gives 901.
    bundles_.Put<engine::TextAsset>(
        "scripts", "Assets/Scripts/TOOLTIP.json",
        R"([{"CHAR_CODE": 1, "STRING_START": 900, "STRING_END": 900, "INTIMACY_LV": 0},
                                        {"CHAR_CODE": 2, "STRING_START": 901, "STRING_END": 901, "INTIMACY_LV": 0}])");
    // Slot 2 is listed before slot 1 on purpose of order: taking the first row for character 1
    // would yield 6012, while the tips test expects the slot-1 outfit, 6011.
    dm().m_ListOfClothesData = {{.INDEX = 6012, .CHAR_CODE = 1, .SLOT = 2},
                                {.INDEX = 6011, .CHAR_CODE = 1, .SLOT = 1}};
    // With these two values a main index of 3 brings no review popup and 5 does, provided the draw
    // is at most 30; the popup table below tests both edges.
    dm().m_ListOfValueData.push_back({Constants::kIVALUE_SHOW_REVIEW_POPUP, 3});
    dm().m_ListOfValueData.push_back({Constants::kIVALUE_SHOW_REVIEW_RATE, 30});
    auto& s = UILobby::DefaultServices();
    // The results tell the lobby whether a story started. False from one lets it try the next, in
    // the order following, main, ending; true ends the chain.
    s.playFollowingStory = [this] { return Record("following", startFollowing); };
    s.playMainStory = [this] { return Record("main", startMain); };
    s.playEnding = [this] { return Record("ending", false); };
    s.storyType = [this](int) { return storyType; };
    s.mainStoryNum = [this] { return mainNum; };
    s.subStoryNum = [this] { return subNum; };
    // Calls back at once, so a repair is finished by the time the button press returns.
    s.fixIndexError = [this](std::function<void()> done) {
      played.push_back("fix");
      done();
    };
    // Clamping keeps the answer inside the range the caller asked for, whatever a test puts in
    // `draw`. The default of 100 lies above the review rate of 30.
    s.random = [this](int lo, int hi) { return std::clamp(draw, lo, hi); };
    auto& hooks = GetHubHooks();
    hooks.pushSpecialPackage = [this] { shown.push_back("special"); };
    hooks.playTutorial = [this](std::string_view name) { shown.emplace_back(name); };
    hooks.pushReviewPopup = [this] { shown.push_back("review"); };
    // Any other product id reports no purchase, so a lobby asking about the wrong package would
    // still make its offer.
    hooks.purchasedCount = [this](int pid) {
      return pid == Constants::kRECOMMAND_PACKAGE_PID ? bought3301 : 0;
    };
  }
  bool Record(const char* what, bool result) {
    played.emplace_back(what);
    return result;
  }
  // A user that fails to load marks the test failed but the push still happens. The result can be
  // null, which is why the tests assert on it before use.
  UILobby* Open(const std::string& userJson) {
    EXPECT_TRUE(User(userJson));
    return gm().Push<UILobby>(Constants::kPREFAB_UI_LOBBY);
  }
  static UILobbyChracter* Character() { return GameManager::Instance().GetObject<UILobbyChracter>(); }

  std::vector<std::string> played;
  std::vector<std::string> shown;
  bool startFollowing = false;
  bool startMain = false;
  // Type 2 puts the episode number on the play button; the art test shows 1 as the prologue and 0
  // as the ending, both without a number.
  int storyType = 2;
  int mainNum = 3;
  int subNum = 0;
  int draw = 100;
  int bought3301 = 0;
};

// An empty user has no round yet. Nothing plays while the caution is up; it closes by itself
// within the four seconds, and the story chain then stops at "main" because that service returns
// true, so "ending" is absent from the list.
TEST_F(UILobbyTest, AFreshAccountGetsTheCautionWhoseClosingStartsThePrologue) {
  startMain = true;
  UILobby* lobby = Open("{}");
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(gm().HasKey<UITopbar>());
  ASSERT_NE(Character(), nullptr);
  EXPECT_TRUE(gm().HasKey<UICaution>());
  EXPECT_TRUE(played.empty());
  RunSeconds(4);
  EXPECT_FALSE(gm().HasKey<UICaution>());
  EXPECT_EQ(played, (std::vector<std::string>{"following", "main"}));
  EXPECT_FALSE(lobby->gameObject().activeSelf());  // hidden while the story plays
  EXPECT_FALSE(gm().GetObject<UITopbar>()->gameObject().activeSelf());
}

TEST_F(UILobbyTest, AReturningPlayerHearsTheLobbyAndSeesTheEpisode) {
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 3}})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(gm().HasKey<UICaution>());
  EXPECT_EQ(lobby->EpisodeLabel(), "3");
  EXPECT_EQ(lobby->EpisodeSprite(), "button8_kg");
  EXPECT_EQ(gm().GetTopLayer(), lobby);
}

TEST_F(UILobbyTest, PlayButtonArtFollowsTheStoryType) {
  struct Case {
    int type, sub;
    const char* label;
    const char* sprite;
  };
  const Case cases[] = {{2, 0, "3", "button8_kg"},
                        {2, 1, "3-1", "button8_kg"},
                        {1, 0, "", "button13_prologue"},
                        {0, 0, "", "button14_ending"}};
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 3}})");
  ASSERT_NE(lobby, nullptr);
  // One lobby serves all the cases: the services read the changed fields, and the notification
  // makes the button refresh its label and art.
  for (const Case& c : cases) {
    storyType = c.type;
    subNum = c.sub;
    lobby->Notify(UILobby::kNOTIFY::UpdateEpisodeIndex);
    EXPECT_EQ(lobby->EpisodeLabel(), c.label);
    EXPECT_EQ(lobby->EpisodeSprite(), c.sprite);
  }
}

// One automatic popup per show, in priority order.
TEST_F(UILobbyTest, AutomaticPopupsComeOneAtATimeInTheirOrder) {
  struct Case {
    const char* what;
    int main, bought, review, draw;
    std::vector<std::string> shown;
  };
  // The user starts with main index, purchases, review flag and draw as given. At index 5 with
  // nothing bought the special offer wins even though a draw of 1 would also pass the review rate;
  // once bought, a draw of 30 passes and 31 does not.
  const Case cases[] = {
      {"the special offer inside its window", 5, 0, 0, 1, {"special"}},
      {"bought already: the review, at the rate", 5, 1, 0, 30, {"review"}},
      {"review drawn above the rate", 5, 1, 0, 31, {}},
      {"review already given", 5, 1, 1, 1, {}},
      {"review not before its main index", 3, 1, 0, 1, {}},
      {"the first tutorial", 1, 0, 0, 1, {"MainEpisode"}},
      {"the second tutorial", 2, 0, 0, 1, {"MainMenu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous lobby has to go first, since the special offer comes once per lobby and a
    // reused one would hide it. The list is cleared before opening because the popups are
    // requested during the push.
    gm().Pop<UILobby>();
    shown.clear();
    bought3301 = c.bought;
    draw = c.draw;
    // Doubled braces are literal braces to fmt; the single pairs take the review flag and the main
    // index.
    ASSERT_NE(Open(fmt::format(R"({{"Review": {}, "ROUND": {{"MAIN_INDEX": {}}}}})", c.review, c.main)),
              nullptr);
    EXPECT_EQ(shown, c.shown);
  }
}

// The push is the first show and two more follow. The offer's condition still holds on those, so
// it is the lobby's own flag that keeps the count at one.
TEST_F(UILobbyTest, TheSpecialOfferComesOncePerLobby) {
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 5}})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->IsPackageShown());
  EXPECT_TRUE(lobby->IsCloverShown());
  lobby->Hide();
  lobby->Show();
  lobby->Hide();
  lobby->Show();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "special"), 1);
  EXPECT_TRUE(lobby->IsShowSpecialProductPopup());
}

// All three story services return false here, so the press walks the whole chain and the lobby
// stays active. The repair follows as a fourth step only when the server data carries
// EPISODE_BUG_FIX.
TEST_F(UILobbyTest, APlayPressThatStartsNothingKeepsTheLobbyAndRepairsTheIndexWhenAsked) {
  for (const bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    gm().Pop<UILobby>();
    played.clear();
    // The bool is formatted as true or false, which is valid JSON as it stands.
    ASSERT_TRUE(dm().SetServerData(fmt::format(R"({{"DT": {}, "EPISODE_BUG_FIX": {}}})", kNow, fix)));
    UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 4}})");
    ASSERT_NE(lobby, nullptr);
    lobby->OnTouchPlay();
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    std::vector<std::string> expected{"following", "main", "ending"};
    if (fix) expected.emplace_back("fix");
    EXPECT_EQ(played, expected);
  }
}

// An OPEN_DT of 0 means unread. Marking the mail read in the data does not touch the badge, which
// is worked out again on the NewMail notification.
TEST_F(UILobbyTest, UnreadMailLightsTheBadgeUntilTheNextNewMailNotice) {
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 3}, "MAIL": {"7": {"MAIL_ID": 7, "OPEN_DT": 0}}})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->IsNewMailShown());
  dm().UserData().MAIL.front().OPEN_DT = kNow;
  EXPECT_TRUE(lobby->IsNewMailShown());
  lobby->Notify(UILobby::kNOTIFY::NewMail);
  EXPECT_FALSE(lobby->IsNewMailShown());
}

TEST_F(UILobbyTest, TheEvidenceBadgeFollowsItsPreferenceAndTheEvidencePageClearsIt) {
  // Stored before the lobby opens, because the badge is expected right after the push with no
  // notification. Touching the evidence button removes the key too, so the badge does not return
  // with the next lobby.
  PreferenceManager::Instance().SaveString(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY, "1");
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 3}})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->IsNewEvidenceShown());
  lobby->OnTouchEvidence();
  EXPECT_FALSE(lobby->IsNewEvidenceShown());
  EXPECT_FALSE(PreferenceManager::Instance().HasKey(Constants::kPREF_KEY_NEW_EVIDENCE_LOBBY));
}

TEST_F(UILobbyTest, TipsComeFromTheRangeOfTheCharactersLevelOrCloseWithAOneTimeNote) {
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 3}, "LOBBY_CHAR_INDEX": 1})");
  ASSERT_NE(lobby, nullptr);
  UILobbyChracter* character = Character();
  EXPECT_EQ(character->CharacterIndex(), 1);
  EXPECT_EQ(character->CostumeIndex(), 6011);  // the slot-1 outfit
  EXPECT_TRUE(character->IsTipShown());
  EXPECT_EQ(character->TipText(), "tip 900");

  // A character without a row for its level: the tip closes, and the note comes once.
  dm().UserData().LOBBY_CHAR_INDEX = 5;
  character->Notify(UILobbyChracter::kNOTIFY::Refresh);
  EXPECT_FALSE(character->IsTipShown());
  EXPECT_TRUE(popup_->IsConfirmShown());
  EXPECT_EQ(popup_->Message(), "closed");
  // The popup must be closed before the second refresh; otherwise the final check could not tell a
  // repeated note from the first one left open.
  popup_->OnBtnConfirm();
  character->Notify(UILobbyChracter::kNOTIFY::Refresh);
  EXPECT_FALSE(popup_->gameObject().activeSelf());
  EXPECT_EQ(PreferenceManager::Instance().LoadInt(UILobbyChracter::kTOOLTIP_KEY), 2);
}

// The hour is judged in local time, so the zone is pinned for the whole test and 20:00 holds on
// any machine. Night overrides the saved choice: costume 6012 is ignored, and the tip comes from
// the row of character code 2.
TEST_F(UILobbyTest, AtNightTheFirstCharacterWearsHerNightLook) {
  const engine::testing::ScopedTimeZone utc("UTC");
  ASSERT_TRUE(dm().SetServerData(fmt::format(R"({{"DT": {}}})", kNow + 12LL * 3600 * 1000)));  // 20:00 UTC
  UILobby* lobby =
      Open(R"({"ROUND": {"MAIN_INDEX": 3}, "LOBBY_CHAR_INDEX": 0, "LOBBY_CHAR_CLOTH_INDEX": 6012})");
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(Character()->CharacterIndex(), UILobbyChracter::kNIGHT_CHARACTER);
  EXPECT_EQ(Character()->CostumeIndex(), Constants::kCOSTUME_SEHUI2);
  EXPECT_EQ(Character()->TipText(), "tip 901");
}

TEST_F(UILobbyTest, TheBackKeyAsksToQuitAndYesQuits) {
  int quits = 0;
  auto saved = GetTitleHooks().quitApp;
  GetTitleHooks().quitApp = [&] { ++quits; };
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 3}})");
  ASSERT_NE(lobby, nullptr);
  // The first question is answered no and must leave the app running; the second press shows that
  // the refusal did not use the question up.
  PressBack();
  EXPECT_TRUE(popup_->IsYesNoShown());
  EXPECT_EQ(popup_->Message(), "Do you want to quit Veridane?");
  popup_->OnBtnNo();
  EXPECT_EQ(quits, 0);
  PressBack();
  popup_->OnBtnYes();
  EXPECT_EQ(quits, 1);
  // The replacement refers to the local counter, so the saved hook goes back before that counter
  // leaves scope.
  GetTitleHooks().quitApp = saved;
}

TEST_F(UILobbyTest, ButtonsOfScreensNotBuiltSayTheScreenIsNotAvailable) {
  UILobby* lobby = Open(R"({"ROUND": {"MAIN_INDEX": 3}})");
  ASSERT_NE(lobby, nullptr);
  // Member function pointers let one loop press every button. Confirming closes the shared popup,
  // so the next button has to raise it again to pass.
  const std::pair<void (UILobby::*)(), const char*> buttons[] = {
      {&UILobby::OnTouchNotice, "The notice list"},
      {&UILobby::OnTouchMail, "The mail box"},
      {&UILobby::OnTouchShop, "The shop"},
      {&UILobby::OnTouchPurchaseClover, "The shop"},
      {&UILobby::OnTouchTypicalCharacter, "The character"},
      {&UILobby::OnTouchSideStory, "The side stories"},
      {&UILobby::OnTouchOfferwall, "The offerwall"},
      {&UILobby::OnTouchInvestigation, "The investigation"},
      {&UILobby::OnTouchCaseFile, "The case file"}};
  for (const auto& [press, name] : buttons) {
    SCOPED_TRACE(name);
    (lobby->*press)();
    EXPECT_TRUE(popup_->IsConfirmShown());
    EXPECT_EQ(popup_->Message(), TextManager::Instance().GetText(kTEXT_NOT_AVAILABLE_YET));
    popup_->OnBtnConfirm();
  }
  // Once a hook is filled in, the same button calls it and the popup stays closed, so the notice
  // stands in for an empty hook and is not tied to the button.
  int mails = 0;
  GetHubHooks().pushMail = [&] { ++mails; };
  lobby->OnTouchMail();
  EXPECT_EQ(mails, 1);
  EXPECT_FALSE(popup_->gameObject().activeSelf());
}

}  // namespace
}  // namespace Vantor::testing
