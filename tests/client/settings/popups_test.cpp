// The quit popup and its banners, the age and consent popup with its picker, and the review popup.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/bridges/bridge_services.h"
#include "client/net/network_manager.h"
#include "client/settings/settings_wiring.h"
#include "client/settings/ui_age_popup.h"
#include "client/settings/ui_age_slot.h"
#include "client/settings/ui_privacy_popup.h"
#include "client/settings/ui_quit_banner.h"
#include "client/settings/ui_quit_popup.h"
#include "client/settings/ui_review_popup.h"
#include "platform/bundles/assets.h"
#include "tests/client/settings/settings_fixture.h"

namespace Vantor::testing {
namespace {

using Ad::UIQuitBanner;
using Ad::UIQuitPopup;

// PNG bytes of a plain picture.
std::string PngOf(int w, int h, const std::filesystem::path& dir) {
  // The image can be saved to a path, so the bytes take a detour through a file. Later calls
  // overwrite the same file, which does no harm because the bytes have been returned as a copy.
  engine::Image image(w, h);
  image.Fill(engine::Color::FromRgba8(200, 120, 40));
  std::string error;
  const auto file = dir / "picture.png";
  EXPECT_TRUE(image.SavePng(file, error)) << error;
  // Binary mode matters: text mode on Windows would translate line endings and corrupt the PNG.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The popups take their services from shared defaults that outlive a test, so the fixture saves
// them, installs recorders and puts them back. Opened pages and calls land in lists and no browser
// or real quit is involved.
class PopupsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    CreateNoticeSlotPool();
    CreateQuitBannerPool();
    quitServices_ = UIQuitPopup::DefaultServices();
    privacyServices_ = UIPrivacyPopup::DefaultServices();
    reviewServices_ = UIReviewPopup::DefaultServices();
    // Filled by position: the function that opens a page comes first and the one that quits
    // second, so reordering the fields of Services would break this. The privacy popup below has
    // just its openUrl replaced and keeps its other defaults.
    UIQuitPopup::DefaultServices() = {[this](const std::string& url) {
                                        opened.push_back(url);
                                        return true;
                                      },
                                      [this] { calls.emplace_back("quit"); }};
    UIPrivacyPopup::DefaultServices().openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
  // The defaults are put back before the base teardown, since the recorders refer to this fixture.
  void TearDown() override {
    UIQuitPopup::DefaultServices() = quitServices_;
    UIPrivacyPopup::DefaultServices() = privacyServices_;
    UIReviewPopup::DefaultServices() = reviewServices_;
    SettingsTest::TearDown();
  }
  // The banner name also selects the picture: "A" matches Assets/Ads/A.png, the one banner asset
  // the test provides.
  static BASE_AD_DATA Promo(const std::string& name) {
    BASE_AD_DATA d;
    d.BANNER_NAME = name;
    d.AOS_URL = "https://promo.example/" + name;
    return d;
  }

 private:
  UIQuitPopup::Services quitServices_;
  UIPrivacyPopup::Services privacyServices_;
  UIReviewPopup::Services reviewServices_;
};

TEST_F(PopupsTest, QuitBannersStackDownFromTheTopAndOpenTheirPages) {
  bundles_.Put<engine::Texture>("ads", "Assets/Ads/A.png", PngOf(600, 200, tempDir()));
  auto* popup = gm().Push<UIQuitPopup>(Constants::kPREFAB_UI_QUIT);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->EscapeEvent);
  popup->UpdateUI({Promo("A"), Promo("B"), Promo("C")}, {});
  const auto banners = popup->Banners();
  ASSERT_EQ(banners.size(), 3U);
  // Each banner sits 220 below the one before: 275, 55, -165. The missing pictures of B and C do
  // not alter the spacing.
  const float ys[] = {275, 55, -165};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(banners[i]->transform().localPosition.y, ys[i]);
    EXPECT_FLOAT_EQ(banners[i]->transform().localPosition.x, 0);
    EXPECT_TRUE(banners[i]->gameObject().activeSelf());
  }
  // A missing picture leaves its banner empty, still opening its page.
  EXPECT_TRUE(banners[0]->HasPicture());
  EXPECT_FALSE(banners[1]->HasPicture());
  banners[1]->OnBtn();
  EXPECT_EQ(opened, std::vector<std::string>{"https://promo.example/B"});

  // The back key only closes it; the banners go back to their pool.
  PressBack();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIQuitPopup>());
  EXPECT_TRUE(calls.empty());
  // Three idle banners show that closing returned them to the pool instead of destroying them; the
  // reopened popup must then start with none of them attached.
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIQuitBanner>(), 3U);

  // An empty list shows the popup with no banner; exit runs the callback, then quits, once.
  popup = gm().Push<UIQuitPopup>(Constants::kPREFAB_UI_QUIT);
  popup->UpdateUI({}, [this] { calls.emplace_back("callback"); });
  EXPECT_TRUE(popup->Banners().empty());
  popup->OnBtnExit();
  // A second press, as from a double tap, must repeat neither the callback nor the quit.
  popup->OnBtnExit();
  EXPECT_EQ(calls, (std::vector<std::string>{"callback", "quit"}));
}

// Binding replaces the lobby's own yes/no question with the quit popup, so the shared popup must
// stay inactive. The binding is done before the lobby opens and the back key is pressed.
TEST_F(PopupsTest, TheLobbysBackKeyOpensTheQuitPopup) {
  BindSettingsScreens(GetHubHooks(), NetworkManager::Instance().Hooks());
  OpenLobby();
  Frames(1);
  PressBack();
  Frames(1);
  EXPECT_TRUE(gm().IsTop<UIQuitPopup>());
  EXPECT_FALSE(popup_->gameObject().activeSelf());
}

TEST_F(PopupsTest, ConsentIsStoredWithTheMinorsRuleAndReachesTheAdMediation) {
  struct Case {
    int age;
    bool ticked;
    bool personal, doNotSell;
  };
  // Personal ads need both the tick and an age of at least 16: 15 with a tick is refused, 16 with
  // one is accepted, and 16 without one is refused. Do-not-sell is the opposite of personal in
  // each row.
  const Case cases[] = {{15, true, false, true}, {16, true, true, false}, {16, false, false, true},
                        {1, false, false, true}, {99, true, true, false}};
  // The mediation object is shared by all rows, so accepting and refusing rows alternate and a
  // value left over from an earlier row would be noticed.
  auto& ads = BridgeServices::Instance().Ads();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "age " << c.age << (c.ticked ? " ticked" : ""));
    auto* popup = gm().Push<UIPrivacyPopup>(UIPrivacyPopup::kPREFAB);
    ASSERT_NE(popup, nullptr);
    // The tick starts off at each opening, even in the third row, where the row before has just
    // stored consent.
    EXPECT_FALSE(popup->IsPersonalAdTicked());
    EXPECT_FALSE(popup->IsContinueEnabled());
    popup->UpdateAge(c.age);
    EXPECT_TRUE(popup->IsContinueEnabled());
    if (c.ticked) popup->OnTouchPersonalAd();
    popup->OnTouchContinue();
    Frames(1);
    EXPECT_FALSE(gm().HasKey<UIPrivacyPopup>());
    const CONFIG_DATA config = dm().ConfigData();
    EXPECT_EQ(config.AGE, c.age);
    EXPECT_EQ(config.IS_PERSONAL_AD, c.personal);
    EXPECT_EQ(config.IS_DO_NOT_SELL, c.doNotSell);
    EXPECT_EQ(ads.HasUserConsent(), c.personal);
    EXPECT_EQ(ads.DoNotSell(), c.doNotSell);
  }
}

// The test calls the handler directly although the button is disabled, so the refusal has to come
// from the handler itself. The popup stays open and the stored age remains 0, meaning nothing was
// saved.
TEST_F(PopupsTest, ContinueWithoutAnAgeIsRefusedWithAToast) {
  auto* popup = gm().Push<UIPrivacyPopup>(UIPrivacyPopup::kPREFAB);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Age(), -1);  // the field's "Select"
  popup->OnTouchContinue();
  Frames(1);
  EXPECT_TRUE(gm().HasKey<UIPrivacyPopup>());
  EXPECT_EQ(ToastText(), TextManager::Instance().GetText(UIPrivacyPopup::kTEXT_NO_AGE));
  EXPECT_EQ(dm().ConfigData().AGE, 0);
  // The back key does not skip the question.
  PressBack();
  EXPECT_TRUE(gm().HasKey<UIPrivacyPopup>());
  popup->OnTouchPrivacyPolicy();
  EXPECT_EQ(opened.size(), 1U);
}

TEST_F(PopupsTest, TheAgePickerOpensNearTheAgeAndAnswersOnce) {
  EXPECT_FLOAT_EQ(UIAgePopup::DragAmountFor(-1), 0.13F);
  EXPECT_FLOAT_EQ(UIAgePopup::DragAmountFor(30), 0.29F);
  auto* privacy = gm().Push<UIPrivacyPopup>(UIPrivacyPopup::kPREFAB);
  ASSERT_NE(privacy, nullptr);
  privacy->OnTouchAge();
  auto* picker = gm().GetObject<UIAgePopup>();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(gm().IsTop<UIAgePopup>());
  // Row i holds age i + 1, from 1 to 99, which is why Row(29) further down answers 30.
  ASSERT_EQ(picker->RowCount(), 99U);
  EXPECT_EQ(picker->Row(0)->Age(), 1);
  EXPECT_EQ(picker->Row(98)->Age(), 99);
  // The back key closes it without an answer.
  PressBack();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIAgePopup>());
  EXPECT_EQ(privacy->Age(), -1);
  // All 99 rows went back to the pool, ready for the second opening.
  EXPECT_EQ(PoolManager::Instance().IdleCount<UIAgeSlot>(), 99U);

  privacy->OnTouchAge();
  // Fetched again because the first picker has been closed and its pointer is no longer valid.
  // Touching a row passes its age to the privacy popup, which enables continue, and closes the
  // picker.
  picker = gm().GetObject<UIAgePopup>();
  picker->Row(29)->OnTouchSlot();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIAgePopup>());
  EXPECT_EQ(privacy->Age(), 30);
  EXPECT_TRUE(privacy->IsContinueEnabled());
}

// Supplies what the review popup draws on: a line with its answers, a default outfit with its
// picture, and the store address for AOS in the server data. The base setup runs first and has
// already saved the original services, so the inherited teardown also undoes the replacements made
// here.
class ReviewPopupTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    bundles_.Put<engine::TextAsset>("scripts", "Assets/Scripts/REVIEW.json",
                                    R"([{"STRING": 900, "CHAR_CODE": 1, "ANS_YES": 901, "ANS_NO": 50018}])");
    bundles_.Put<engine::Texture>("costume", "Assets/Textures/Costume/6011.png", PngOf(40, 80, tempDir()));
    dm().m_ListOfClothesData = {{.INDEX = 6011, .CHAR_CODE = 1, .SLOT = 1, .DEFAULT = 1}};
    ASSERT_TRUE(dm().SetServerData(R"({"DT": 1800000000000, "PLATFORM": {"AOS": {"URL": "https://store.example/v"}}})"));
    auto& s = UIReviewPopup::DefaultServices();
    // The callback is kept and not run, so the test decides when the answer arrives; leaving it
    // alone plays a request that failed.
    s.reqReview = [this](std::function<void()> done) {
      calls.emplace_back("review");
      pending = std::move(done);
    };
    s.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    // Picking the low end makes every random choice repeatable.
    s.random = [](int lo, int) { return lo; };
  }
  std::function<void()> pending;
};

TEST_F(ReviewPopupTest, YesRecordsTheReviewThenOpensTheStorePage) {
  auto* popup = gm().Push<UIReviewPopup>(Constants::kPREFAB_UI_REVIEW_POPUP);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Message(), "tip 900");
  EXPECT_EQ(popup->CharCode(), 1);
  EXPECT_TRUE(popup->HasPicture());
  popup->OnBtnReview();
  EXPECT_EQ(calls, std::vector<std::string>{"review"});
  // A request that fails runs no callback: the popup stays, and yes can be tried again.
  EXPECT_TRUE(gm().HasKey<UIReviewPopup>());
  EXPECT_TRUE(opened.empty());
  popup->OnBtnReview();
  EXPECT_EQ(calls.size(), 2U);
  // Runs the callback of the second request, which replaced the first in `pending`. Opening the
  // store and closing the popup both wait for this answer.
  pending();
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/v"});
  EXPECT_FALSE(gm().HasKey<UIReviewPopup>());
}

TEST_F(ReviewPopupTest, NoAndTheBackKeyCloseWithoutARequest) {
  auto* popup = gm().Push<UIReviewPopup>(Constants::kPREFAB_UI_REVIEW_POPUP);
  ASSERT_NE(popup, nullptr);
  popup->OnBtnClose();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIReviewPopup>());
  ASSERT_NE(gm().Push<UIReviewPopup>(Constants::kPREFAB_UI_REVIEW_POPUP), nullptr);
  PressBack();
  Frames(1);
  EXPECT_FALSE(gm().HasKey<UIReviewPopup>());
  // Checked once at the end, so it covers both ways of closing.
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace Vantor::testing
