// The story director end to end: the demo content the build packs, the real story screens, the
// request channel and the backend, played as a player plays: taps on the talk box and choices.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/story/ui_intimacy_popup.h"
#include "client/vn/ui_script_option.h"
#include "client/vn/ui_select_image.h"
#include "client/vn/ui_select_slot.h"
#include "platform/templates/register.h"
#include "tests/client/story/story_fixture.h"

namespace Vantor::testing {

// The lobby as the director sees it: a screen of that class name that hears its notifications.
class UILobby : public VtLayer {
 public:
  void Notify(const NotifyCode& code) override { heard.emplace_back(code.name()); }
  std::vector<std::string> heard;
};

}  // namespace Vantor::testing

VT_REGISTER_COMPONENT(Vantor::testing::UILobby, "TestLobby")

namespace Vantor::testing {
namespace {

class DemoStoryTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    if (!UseDemoContent()) GTEST_SKIP() << "the demo is not packed";
  }
  void SignIn(const char* round, const char* items = R"({"1000": 5, "1001": 3, "2000": 30})") {
    config_.new_user =
        backend::Json::parse(R"({"NICK": "Ann", "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0},
                                                "RENEWAL": 1})");
    config_.new_user["ROUND"] = backend::Json::parse(round);
    config_.new_user["ITEM"] = backend::Json::parse(items);
    StartBackend();
    SignInGuest();
  }

  // Plays on as a player until `done`: taps the talk box, and at a choice takes `prefer` when it
  // is offered, else the first free one. False when `done` did not come in time.
  template <class F>
  bool PlayUntil(F done, int prefer = 0, double seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frame = 0;
    while (!done() && std::chrono::steady_clock::now() < until) {
      ++frame;
      ScriptManager& d = director();
      if (d.State() == ScriptManager::kSTATE::Select) {
        if (frame % 30 == 0) Choose(prefer);
      } else if (frame % 3 == 0 && !RequestInFlight()) {
        engine::Input::PostPointerDown({360, 185});  // on the talk box
        engine::Input::PostPointerUp({360, 185});
      }
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  void Choose(int prefer) {
    UISelect* select = gm().GetObject<UISelect>();
    if (select == nullptr) return;
    const auto free = [](const SELECT_DATA& c) {
      return IsFreeToTake(c) && c.ADVERTISEMENT == 0 && c.HIDDEN == 0;
    };
    if (select->Type() == UISelect::kTYPE::Image && select->ImagePanel() != nullptr) {
      std::shared_ptr<SELECT_DATA> pick;
      for (const auto& c : director().SelectData()) {
        auto choice = std::dynamic_pointer_cast<SELECT_DATA>(c);
        if (!choice || choice->SELECT_CODE != CurrentSelectCode()) continue;
        if (choice->SELECT_INDEX == prefer || (!pick && free(*choice))) pick = choice;
      }
      if (pick) select->OnSelected(*select->ImagePanel(), pick);
      return;
    }
    UISelectText* pick = nullptr;
    for (UISelectText* button : select->Buttons()) {
      const auto& choice = button->GetData();
      if (!choice) continue;
      if (choice->SELECT_INDEX == prefer || (pick == nullptr && free(*choice))) pick = button;
    }
    if (pick != nullptr) pick->OnBtn();
  }
  static int CurrentSelectCode() {
    const EPISODE_DATA* row = director().GetCurrentEpisodeData<EPISODE_DATA>();
    return row != nullptr ? row->SELECT.SELECT_CODE : 0;
  }
  static bool BackInTheLobby() { return !director().IsPlay() && director().CurrentDirection() == nullptr; }
};

TEST_F(DemoStoryTest, TheProloguePlaysToItsEndAndTheRoundMovesOn) {
  SignIn(R"({"MAIN_INDEX": 0})");
  AddTemplate("Test/UILobby", "TestLobby");
  UILobby* lobby = gm().Push<UILobby>("Test/UILobby");
  ASSERT_NE(lobby, nullptr);
  lobby->Hide();  // as its play button does
  ScriptManager& d = director();
  ASSERT_FALSE(d.PlayFollowingStory());
  ASSERT_TRUE(d.PlayMainStory());
  ASSERT_EQ(d.CurrentDirection()->INDEX, 1000);
  // Choice 102 raises intimacy, and the popup says so over the story.
  ASSERT_TRUE(PlayUntil([&] { return gm().HasKey<UIIntimacyPopup>(); }, 102));
  EXPECT_EQ(user().FOLLOWING.SELECT, std::vector<int>{102});
  ASSERT_TRUE(PlayUntil([&] { return user().ROUND.MAIN_INDEX == 1 && BackInTheLobby(); }));
  EXPECT_TRUE(dm().HasRoundCompleteStory(1000));
  EXPECT_TRUE(dm().HasRoundSelect(102));
  EXPECT_EQ(user().FOLLOWING.INDEX, 0);
  EXPECT_FALSE(gm().HasKey<UIScriptOption>());
  EXPECT_TRUE(lobby->gameObject().activeSelf()) << "the lobby is shown again";
  EXPECT_EQ(lobby->heard, std::vector<std::string>{"UpdateEpisodeIndex"});
  EXPECT_EQ(Records(), FreshRecords());
}

TEST_F(DemoStoryTest, AFailedFinishLeavesTheStoryTouchableAndTheNextTouchFinishes) {
  SignIn(R"({"MAIN_INDEX": 0})");
  AddTemplate("Test/UILobby", "TestLobby");
  gm().Push<UILobby>("Test/UILobby")->Hide();
  ScriptManager& d = director();
  ASSERT_TRUE(d.PlayMainStory());
  const auto atLastRow = [&] {
    return d.State() == ScriptManager::kSTATE::Talk && !RequestInFlight() &&
           d.GetEpisodeData<EPISODE_DATA>(d.GetCurrentIndex() + 1) == nullptr && !d.IsClosing();
  };
  ASSERT_TRUE(PlayUntil(atLastRow, 102));
  Frames(30);

  // The backend goes away: the finish fails after its tries, and says so.
  service_->Stop();
  nm().SetRetryDelays({0.1});
  ASSERT_TRUE(PlayUntil([&] { return d.IsClosing(); }, 0, 5));
  d.Resume();  // closing the log (or the name input) meanwhile
  EXPECT_TRUE(d.IsClosing()) << "the closing guard outlives the pause";
  EXPECT_TRUE(d.OnTouchIgnore());
  ASSERT_TRUE(FramesUntil([&] { return !d.IsClosing(); }, 20));
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(40005, false));
  popup_->OnBtnConfirm();
  EXPECT_EQ(user().ROUND.MAIN_INDEX, 0) << "nothing finished that was not stored";
  EXPECT_TRUE(d.IsPlay()) << "still in the story";

  // It is back: the next touch finishes the episode.
  StartBackend();
  nm().DisposeObject();
  ASSERT_TRUE(PlayUntil([&] { return user().ROUND.MAIN_INDEX == 1 && BackInTheLobby(); }));
  EXPECT_EQ(Records(), FreshRecords());
}

TEST_F(DemoStoryTest, ASideStoryFinishesWithItsOwnRequestAndLeavesTheMainPositionAlone) {
  config_.new_user =
      backend::Json::parse(R"({"NICK": "Ann", "ROUND": {"MAIN_INDEX": 4, "COMPLETE_STORY": {"1003": 1}},
      "FOLLOWING": {"INDEX": 1005, "TYPE": 2, "SCRIPT_INDEX": 5}, "SIDE_STORY": {"1043": 1},
      "HEART": {"CONSUME_DT": 0, "AD_QTY": 0, "AD_DT": 0}, "RENEWAL": 1})");
  StartBackend();
  SignInGuest();
  const FOLLOWING_DATA before = user().FOLLOWING;
  ASSERT_TRUE(director().PlaySideStory(1043));
  EXPECT_TRUE(director().IsSideStory());
  ASSERT_TRUE(PlayUntil([&] { return dm().HasSynthesisCompleteStory(1043) && BackInTheLobby(); }));
  EXPECT_EQ(engine::json::ToJson(user().FOLLOWING), engine::json::ToJson(before));
  EXPECT_EQ(user().SIDE_FOLLOWING.INDEX, 0);
  EXPECT_EQ(user().ROUND.MAIN_INDEX, 4);
  EXPECT_EQ(director().GetCompleteEndingCount(StoryKind::kSideStory), 1);
}

class DemoBadEndingTest : public DemoStoryTest {
 protected:
  // Scene 3 with choice 108 made plays direction 1004, whose choice 112 leads into a bad ending.
  void PlayIntoTheBadEnding() {
    SignIn(R"({"MAIN_INDEX": 3, "SELECT": {"108": 1}})");
    ASSERT_TRUE(director().PlayMainStory());
    ASSERT_EQ(director().CurrentDirection()->INDEX, 1004);
    ASSERT_TRUE(PlayUntil([&] { return itemPopup() != nullptr; }, 112));
    EXPECT_EQ(user().FOLLOWING.BAD_INDEX, 1061);
    EXPECT_EQ(itemPopup()->Icon(), "ITEM_1001");
    EXPECT_EQ(FreshRecords()["FOLLOWING"]["BAD_INDEX"], 1061) << "saved before the offer";
  }
};

TEST_F(DemoBadEndingTest, DecliningRestartsTheRoundAtSceneOneAndCountsTheBadEnding) {
  PlayIntoTheBadEnding();
  itemPopup()->OnTouchCancel();
  ASSERT_TRUE(PlayUntil([&] { return user().ROUND.MAIN_INDEX == 1 && BackInTheLobby(); }));
  EXPECT_EQ(user().COMPLETE_BAD_ENDING_COUNT, 1);
  EXPECT_EQ(user().FOLLOWING.INDEX, 0);
  EXPECT_EQ(director().GetCompleteEndingCount(StoryKind::kBadEnding), 1);
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_HEART), 3);
}

TEST_F(DemoBadEndingTest, PayingHeartsReplaysTheDirection) {
  PlayIntoTheBadEnding();
  const int price = dm().GetValue(Constants::kIVALUE_NEED_HEART_COUNT_FOR_BAD_ENDING);
  ASSERT_GT(price, 0);
  itemPopup()->OnTouchConfirm();
  ASSERT_TRUE(PlayUntil([&] { return gm().HasKey<UIEntryPopup>() && !RequestInFlight(); }));
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_HEART), 3 - price);
  EXPECT_EQ(user().FOLLOWING.BAD_INDEX, 0);
  EXPECT_EQ(user().ROUND.MAIN_INDEX, 3) << "the round goes on";
  ASSERT_NE(director().CurrentDirection(), nullptr);
  EXPECT_EQ(director().CurrentDirection()->INDEX, 1004);
  EXPECT_FALSE(director().IsPlay()) << "nothing plays under the card";
  ASSERT_TRUE(PlayUntil([&] { return !gm().HasKey<UIEntryPopup>() && director().IsPlay(); }));
  EXPECT_LE(director().GetCurrentIndex(), 2) << "from its first row";
}

TEST_F(DemoStoryTest, AChoiceBoughtInAnEarlierPlaythroughIsFree) {
  SignIn(R"({"MAIN_INDEX": 2})");
  ASSERT_TRUE(director().PlayMainStory());
  ASSERT_EQ(director().CurrentDirection()->INDEX, 1002);
  // Image choice 101 costs clovers: bought once, then taken.
  ASSERT_TRUE(PlayUntil([&] { return dm().GetItemCount(101) == 1; }, 101));
  EXPECT_EQ(user().CONSUME_ITEM.empty() ? 0 : dm().GetConsumeItemCount(Constants::kITEM_CLOVER), 10);
  // The first image choice's reward comes by a request of its own, with a popup when it lands: an
  // open popup hides the wait indicator, so the requests below are waited for by their callbacks.
  ASSERT_TRUE(PlayUntil(
      [&] { return user().FOLLOWING.SELECT == std::vector<int>{101} && user().IMAGE_SELECT_TUTORIAL != 0; }, 101));
  ASSERT_TRUE(PopupShown());
  popup_->OnBtnConfirm();
  director().Reset();
  const int afterBuying = dm().GetItemCount(Constants::kITEM_CLOVER);

  // A new playthrough reaches scene 2 again.
  bool done = false;
  nm().ReqFailureBadEnding(1061, [&] { done = true; });
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  done = false;
  nm().ReqSkip(2, [&] { done = true; });
  ASSERT_TRUE(FramesUntil([&] { return done; }));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(user().ROUND.SELECT.empty());
  ASSERT_TRUE(director().PlayMainStory());
  ASSERT_TRUE(PlayUntil([&] { return director().State() == ScriptManager::kSTATE::Select; }));
  Choose(101);
  Frames(1);
  EXPECT_FALSE(RequestInFlight()) << "nothing to buy";
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(user().FOLLOWING.SELECT, std::vector<int>{101});
  EXPECT_EQ(dm().GetItemCount(Constants::kITEM_CLOVER), afterBuying);
}

}  // namespace
}  // namespace Vantor::testing
