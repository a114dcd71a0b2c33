/*
 * Tests the choice screen in its three forms: stacked text buttons, a group under a time limit,
 * and a panel with two pictures. Offer turns short Choice records into SELECT_DATA and hands them
 * to UpdateUI. The tests then let the entry animation pass, touch a button and read what the
 * director and the services recorded. Paid and advert choices wait for an answer, which the test
 * gives through Accept, Reject or adResult. After a choice the screen hides and its buttons go
 * back to the pool.
 */
#include "client/vn/ui_select.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/core/ui_base_popup.h"
#include "client/data/constants.h"
#include "client/vn/ui_character.h"
#include "client/vn/ui_script.h"
#include "client/vn/ui_select_image.h"
#include "client/vn/ui_select_slot.h"
#include "client/vn/ui_select_timer.h"
#include "tests/client/vn/story_screen_fixture.h"

namespace Vantor {
namespace {

// One offered choice in short form. In {81, 4, 3} the choice index is 81, the button index 4 and
// the price 3, and the fields left out mean no advert, not hidden and no picture.
struct Choice {
  Choice(int select, int button, int price = 0, int advert = 0, int hide = 0, std::string picture = {})
      : selectIndex(select), indexButton(button), qty(price), ad(advert), hidden(hide), image(std::move(picture)) {}
  int selectIndex;
  int indexButton;
  int qty;
  int ad;
  int hidden;
  std::string image;
};

class UISelectTest : public testing::StoryScreenTest {
 protected:
  void SetUp() override {
    StoryScreenTest::SetUp();
    select = gm().Push<UISelect>(Constants::kPREFAB_UI_SELECT);
    ASSERT_NE(select, nullptr);
    // The code defaults, which the placement rule is stated in.
    select->kSELECT_TOP_POS = -100;
    select->kSELECT_POS_X = 55;
    select->kSELECT_CELL_SIZE = 100;
    // Buttons begin to enter 0.25 s apart, at 0, 0.25 and 0.5 s for a group of three. The waits in
    // the tests are built on this.
    select->kSELECT_ANIMATION_DELAY = 0.25f;
  }
  void Offer(const std::vector<Choice>& list) {
    VNSelectList choices;
    for (const Choice& c : list) {
      auto data = std::make_shared<SELECT_DATA>();
      data->SELECT_CODE = 7;
      data->SELECT_INDEX = c.selectIndex;
      data->INDEX_BUTTON = c.indexButton;
      // Ten times the button index, so a recorded pair such as 6 and 60 shows that both values
      // came from the same choice.
      data->DIR_INDEX = c.indexButton * 10;
      data->QTY = c.qty;
      data->ADVERTISEMENT = c.ad;
      data->HIDDEN = c.hidden;
      data->IMAGE = c.image;
      choices.push_back(data);
    }
    select->EnableDirection = true;
    select->UpdateUI(7, choices);
  }
  // Adds a record and does not merge it with an earlier one for the same code. A choice counts as
  // bought when an item with its SELECT_INDEX is owned.
  void Own(int code, int qty) { data().UserData().ITEM.push_back({code, qty}); }
  const std::vector<UISelectText*>& buttons() { return select->Buttons(); }
  // Closed means both: the screen is inactive and it holds no buttons any more.
  bool closed() { return !select->gameObject().activeSelf() && buttons().empty(); }

  UISelect* select = nullptr;
};

TEST_F(UISelectTest, TextChoicesStackAndBecomeTouchableAfterTheLastEntry) {
  Offer({{71, 3}, {72, 6}, {73, 9}});
  ASSERT_EQ(buttons().size(), 3u);
  EXPECT_EQ(select->Type(), UISelect::kTYPE::Default);
  for (int i = 0; i < 3; ++i) {
    const engine::Vec3 at = buttons()[i]->transform().localPosition;
    EXPECT_EQ(at.x, 55.0f);
    EXPECT_EQ(at.y, -100.0f - 100.0f * i);
    EXPECT_EQ(buttons()[i]->Text(), "line " + std::to_string(3 * (i + 1)));
  }
  Frames(1);
  EXPECT_TRUE(buttons()[0]->gameObject().activeSelf());
  EXPECT_FALSE(buttons()[2]->gameObject().activeSelf()) << "one by one";
  // The third button started at 0.5 s, so it is visible but still moving. Until it arrives no
  // button can be touched, not even the first.
  RunSeconds(0.6);
  EXPECT_TRUE(buttons()[2]->gameObject().activeSelf());
  EXPECT_FALSE(buttons()[0]->IsColliderOn()) << "not while the last one still enters";
  RunSeconds(0.4);
  for (UISelectText* b : buttons()) EXPECT_TRUE(b->IsColliderOn());

  buttons()[1]->OnBtn();
  EXPECT_EQ(director->added, std::vector<int>{72});
  EXPECT_EQ(director->selected, (std::vector<std::pair<int, int>>{{6, 60}}));
  EXPECT_TRUE(closed());
  EXPECT_EQ(PoolManager::Instance().IdleCount<UISelectText>(), 3u) << "the buttons went back to their pool";
}

TEST_F(UISelectTest, HiddenPaidAndAdChoicesAreDressedByTheirState) {
  Own(82, 1);
  Offer({{80, 3, 0, 0, 1}, {81, 4, 3}, {82, 5, 3}, {83, 6, 0, 1}});
  ASSERT_EQ(buttons().size(), 3u) << "the hidden choice is left out while its rule does not hold";
  // Choice 80 is left out, so the buttons shift by one: the first is 81, the second 82 and the
  // third 83.
  const UISelectText& unpaid = *buttons()[0];
  const UISelectText& owned = *buttons()[1];
  const UISelectText& ad = *buttons()[2];
  EXPECT_TRUE(unpaid.IsPriceShown());
  EXPECT_TRUE(unpaid.IsChargeShown());
  EXPECT_TRUE(unpaid.HasGlow());
  EXPECT_FALSE(owned.IsPriceShown()) << "owned: no price";
  EXPECT_TRUE(owned.IsChargeShown()) << "but still the paid frame";
  EXPECT_TRUE(owned.HasGlow());
  EXPECT_TRUE(ad.IsAdMarkShown());
  EXPECT_FALSE(ad.HasGlow());

  select->Hide();
  // The hidden choice depends on this rule, read when the choices are offered, so it is set before
  // the second Offer.
  director->hiddenOpen = true;
  Offer({{80, 3, 0, 0, 1}, {81, 4}});
  EXPECT_EQ(buttons().size(), 2u) << "shown once the hidden-ending rule holds";
}

TEST_F(UISelectTest, APaidChoiceIsBoughtFirstAndTakenOnTheNextTouch) {
  Offer({{81, 4, 3}});
  // One second is enough for the entry, after which the button can be touched.
  RunSeconds(1);
  UISelectText& paid = *buttons()[0];
  paid.OnBtn();
  EXPECT_TRUE(services->calls.empty()) << "not enough clovers: the shortage popup, no request";
  // Five clovers cover the price of 3. The touch now sends a request naming the choice and its
  // price.
  Own(Constants::kITEM_CLOVER, 5);
  paid.OnBtn();
  ASSERT_EQ(services->calls, std::vector<std::string>{"buy 81 2000 3"});
  paid.OnBtn();
  EXPECT_EQ(services->calls.size(), 1u) << "one purchase at a time";
  EXPECT_TRUE(director->added.empty());
  // Recorded before Accept, since the button drops its price in answer to the acceptance and has
  // to find the choice owned.
  Own(81, 1);  // what the purchase's merge records
  services->Accept();
  EXPECT_FALSE(paid.IsPriceShown());
  EXPECT_TRUE(paid.IsColliderOn());
  EXPECT_TRUE(director->added.empty()) << "bought, not yet taken";
  paid.OnBtn();
  EXPECT_EQ(director->added, std::vector<int>{81});
  EXPECT_TRUE(Asked("effect", "Sound/Effect/PremiumSelect.wav"));
}

TEST_F(UISelectTest, AFailedPurchaseLeavesThePaidChoiceTouchable) {
  Offer({{81, 4, 3}});
  RunSeconds(1);
  UISelectText& paid = *buttons()[0];
  Own(Constants::kITEM_CLOVER, 5);
  paid.OnBtn();
  EXPECT_FALSE(paid.IsColliderOn()) << "off while the purchase runs";
  // The button was switched off when the request went out, so a failure has to switch it on again
  // or the choice would be lost.
  services->Reject();
  EXPECT_TRUE(paid.IsColliderOn());
  EXPECT_TRUE(paid.IsPriceShown()) << "not bought";
  paid.OnBtn();
  ASSERT_EQ(services->calls, (std::vector<std::string>{"buy 81 2000 3", "buy 81 2000 3"}));
  Own(81, 1);
  services->Accept();
  paid.OnBtn();
  EXPECT_EQ(director->added, std::vector<int>{81});
}

TEST_F(UISelectTest, AnAdChoiceAsksThenPlaysTheAd) {
  gm().Push<UIBasePopup>(Initialization::kPOPUP);
  Offer({{83, 6, 0, 1}});
  RunSeconds(1);
  UISelectText& ad = *buttons()[0];
  ad.OnBtn();
  EXPECT_TRUE(services->calls.empty()) << "the popup asks first";
  gm().GetObject<UIBasePopup>()->OnBtnYes();
  ASSERT_EQ(services->calls, std::vector<std::string>{"ad"});
  // Both results go to the same request. Without an ad there is a toast, a skipped ad is silent,
  // and neither takes the choice. Only Rewarded does.
  services->adResult(kAD_RESULT::NotLoaded);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"No ad right now."});
  EXPECT_TRUE(director->added.empty());
  services->adResult(kAD_RESULT::Skipped);
  EXPECT_TRUE(director->added.empty());

  // Owning the remover skips the question but not the ad, so one touch sends the second request.
  Own(Constants::kITEM_REMOVE_AD, 1);
  ad.OnBtn();
  EXPECT_EQ(services->calls.size(), 2u) << "with the ad remover the ad plays at once";
  services->adResult(kAD_RESULT::Rewarded);
  EXPECT_EQ(director->added, std::vector<int>{83});
  EXPECT_TRUE(closed());
}

TEST_F(UISelectTest, ATimedGroupShakesNearTheEndAndPicksAFreeChoice) {
  director->timeLimit = 10;
  // Two of the three choices are free and either may be picked, so several rounds give a wrong
  // pick of the paid one more chances to show.
  for (int round = 0; round < 4; ++round) {
    director->selected.clear();
    Offer({{81, 4, 3}, {84, 7}, {85, 8}});
    EXPECT_EQ(select->Type(), UISelect::kTYPE::TimeAttack);
    RunSeconds(1);
    ASSERT_TRUE(gm().HasKey<UISelectTimer>());
    // The timer starts once the last button has begun to enter (3 x 0.25 s).
    EXPECT_NEAR(gm().GetObject<UISelectTimer>()->Elapsed(), 0.25f, 0.02f);
    EXPECT_FALSE(buttons()[0]->IsShaking());
    // The timer goes from 0.25 to 7.85 s. Shaking starts with 2 s of the 10 left, so it is off
    // here and on at 8.05 s.
    RunSeconds(7.6);  // 7.85 s on the timer
    EXPECT_FALSE(buttons()[0]->IsShaking());
    RunSeconds(0.2);
    for (UISelectText* b : buttons()) EXPECT_TRUE(b->IsShaking());
    // The shake moves a button around its resting place and never by more than 5 on either axis.
    const engine::Vec3 origin = buttons()[1]->OriginPos();
    const engine::Vec3 now = buttons()[1]->transform().localPosition;
    EXPECT_LE(std::abs(now.x - origin.x), 5.0f);
    EXPECT_LE(std::abs(now.y - origin.y), 5.0f);
    EXPECT_TRUE(director->selected.empty());
    // This brings the timer to 10.05 s, just past the limit, and the choice is made without a
    // touch.
    RunSeconds(2);
    ASSERT_EQ(director->selected.size(), 1u) << "time ran out";
    EXPECT_NE(director->selected[0].first, 4) << "never the unbought paid choice";
    EXPECT_TRUE(closed());
    EXPECT_FALSE(gm().HasKey<UISelectTimer>());
  }
}

TEST_F(UISelectTest, AnImageGroupShowsTheFirstAndLastAndWaitsForItsEntry) {
  PutPicture("imagechoice", "Textures/ImageChoice/LETTER", 30, 40);
  PutPicture("torso", "Textures/Torso/6031", 30, 30);
  // A talk box with a speaker is up first, so the test can see it hidden behind the panel and
  // shown again with the torso still set.
  auto* talk = gm().Push<UIScript>(Constants::kPREFAB_UI_SCRIPT);
  VN_CHARACTER_DATA who;
  who.CHAR_CODE = 3;
  who.CHAR_TORSO = 6031;
  VN_TALKBOX_DATA line;
  line.SCRIPT = "Pick one.";
  talk->EnableDirection = true;
  talk->UpdateUI(who, line, [] {});
  talk->FinishDirection();
  director->imageSelectCount = 2;
  data().UserData().ROUND.SELECT = {901};
  // Three are offered but the panel has two sides: the first, 901, goes left and the last, 903,
  // goes right, while 902 is not shown. Since 903 costs 2, the panel is not all free.
  Offer({{901, 3, 0, 0, 0, "LETTER"}, {902, 4, 0, 0, 0, "LETTER"}, {903, 5, 2, 0, 0, "LETTER"}});
  EXPECT_EQ(select->Type(), UISelect::kTYPE::Image);
  UISelectImage* panel = select->ImagePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Left()->SELECT_INDEX, 901);
  EXPECT_EQ(panel->Right()->SELECT_INDEX, 903);
  EXPECT_FALSE(panel->IsAllFree());
  EXPECT_FALSE(talk->gameObject().activeSelf()) << "the talk box steps aside";
  EXPECT_NE(talk->transform().Find("Box/Char/Torso")->gameObject().GetComponent<engine::UITexture>()->mainTexture(),
            nullptr)
      << "keeping its speaker for when it comes back";
  // The flag means the left side, so false asks about 903 on the right. Its frame is 03 while it
  // is unpaid and 01 once bought.
  EXPECT_TRUE(panel->IsPriceShown(false));
  EXPECT_EQ(panel->FrameSprite(false, 0), "imgchoice_frame03");
  EXPECT_EQ(panel->FrameSprite(true, 1), "imgchoice_frame02");

  // Touched before any frame has run, so the panel has not finished entering and must ignore it.
  panel->OnTouchLeft();
  EXPECT_TRUE(director->added.empty()) << "touches wait for the entry animation";
  RunSeconds(1);
  EXPECT_EQ(services->calls, std::vector<std::string>{"image tutorial"});

  Own(Constants::kITEM_CLOVER, 2);
  panel->OnTouchRight();
  ASSERT_EQ(services->calls.back(), "buy 903 2000 2");
  // The purchase fails: both sides answer again, and a second try goes out.
  services->Reject();
  panel->OnTouchRight();
  ASSERT_EQ(services->calls.back(), "buy 903 2000 2");
  // Comparing the last call alone could not tell the second request from the first, so they are
  // counted.
  ASSERT_EQ(std::count(services->calls.begin(), services->calls.end(), "buy 903 2000 2"), 2);
  Own(903, 1);
  services->Accept();
  EXPECT_FALSE(panel->IsPriceShown(false));
  EXPECT_EQ(panel->FrameSprite(false, 0), "imgchoice_frame01");
  // As with text buttons, the purchase only removed the price, and this touch takes the choice.
  // Button index 5 gives the pair 5 and 50.
  panel->OnTouchRight();
  EXPECT_EQ(director->added, std::vector<int>{903});
  EXPECT_EQ(director->selected, (std::vector<std::pair<int, int>>{{5, 50}}));
  EXPECT_TRUE(talk->gameObject().activeSelf()) << "back once the panel closed";
  EXPECT_EQ(services->calls.back(), "achievement MomentOfChoice_1") << "one of two image choices taken so far";
  EXPECT_EQ(select->ImagePanel(), nullptr);
}

}  // namespace
}  // namespace Vantor
