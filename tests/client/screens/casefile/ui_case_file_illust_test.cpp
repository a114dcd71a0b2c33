/*
 * Drives the illustration page through its share buttons, its view mode and the back key. Open()
 * loads the user's records, pushes the page and gives it a row. A share then has two stages: the
 * post, and after a successful first one a reward request whose answer waits in pendingReward
 * until the test runs it. Tests choose the outcome beforehand through postResult and installed,
 * then read posts, rewards and shareLogs.
 */
#include "client/screens/casefile/ui_case_file_illust.h"

#include <gtest/gtest.h>

#include "client/core/ui_fade.h"
#include "tests/client/screens/casefile/casefile_fixture.h"

namespace Vantor::testing {
namespace {

using kTYPE = IllustShareManager::kTYPE;

// In these tests a type 93 row of scene 2 shows picture 90002, and a type 5 row of scene 5 shows
// picture 91005.
BASE_DIRECTION_SEQ_DATA Row(int index, int scene, int type) {
  BASE_DIRECTION_SEQ_DATA r;
  r.INDEX = index;
  r.SCEN_NUMBER = scene;
  r.TYPE = type;
  return r;
}

class UICaseFileIllustTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    // This amount comes back in the expected Reward below, so the two have to change together.
    SetValue(Constants::kIVALUE_SHARE_NORMAL_ENDING, 10);
  }
  UICaseFileIllust* Open(const BASE_DIRECTION_SEQ_DATA& row, const std::string& records = "{}") {
    EXPECT_TRUE(User(records));
    auto* illust = gm().Push<UICaseFileIllust>(Constants::kPREFAB_UI_CASE_FILE_ILLUST);
    illust->UpdateUI(row);
    Frames(1);
    return illust;
  }
};

TEST_F(UICaseFileIllustTest, ASharedIllustrationIsRewardedOncePerService) {
  // The share record is keyed by the picture number, 90002, and not by the row's INDEX, 1053.
  UICaseFileIllust* illust = Open(Row(1053, 2, 93), R"({"TWITTER_SHARED": {"90002": 1}})");
  EXPECT_TRUE(Asked("illust", "Textures/Illust/90002.png"));
  EXPECT_TRUE(illust->IsRewardShown(kTYPE::Facebook));
  EXPECT_FALSE(illust->IsRewardShown(kTYPE::Twitter)) << "already shared there";
  EXPECT_TRUE(illust->IsRewardShown(kTYPE::Instagram));

  illust->OnTouchShareFacebook();
  EXPECT_EQ(posts, std::vector<std::string>{"facebook"});
  ASSERT_EQ(rewards.size(), 1U);
  EXPECT_EQ(rewards[0], (Reward{0, 90002, Constants::kITEM_CLOVER, 10}));
  EXPECT_TRUE(illust->IsRewardShown(kTYPE::Facebook)) << "not before the answer";
  pendingReward();
  EXPECT_FALSE(illust->IsRewardShown(kTYPE::Facebook));
  EXPECT_EQ(shareLogs, std::vector<std::string>{"90002 rewarded"});

  // Again where it was shared: posted, nothing granted.
  illust->OnTouchShareTwitter();
  EXPECT_EQ(posts.back(), "twitter: Case closed at dawn. #V");
  EXPECT_EQ(rewards.size(), 1U);
  EXPECT_EQ(shareLogs.back(), "90002 again");
}

TEST_F(UICaseFileIllustTest, CancelledOrFailedPostsGrantNothingAndMissingAppsSaySo) {
  UICaseFileIllust* illust = Open(Row(1053, 2, 93));
  // A cancelled post ends silently, while a failed one brings up a popup. Neither may ask for a
  // reward.
  postResult = IllustShareManager::kPOST::Cancel;
  illust->OnTouchShareFacebook();
  illust->OnTouchShareInstagram();
  illust->OnTouchShareTwitter();
  EXPECT_EQ(posts.size(), 3U);
  EXPECT_TRUE(rewards.empty());
  EXPECT_FALSE(PopupShown());
  postResult = IllustShareManager::kPOST::Error;
  illust->OnTouchShareInstagram();
  Frames(1);
  EXPECT_EQ(PopupText(), "No Instagram app");
  EXPECT_TRUE(rewards.empty());

  // With no app installed the popup comes without a post being tried, which is why posts is
  // emptied first and must stay empty.
  installed.clear();
  posts.clear();
  illust->OnTouchShareFacebook();
  Frames(1);
  EXPECT_EQ(PopupText(), "No Facebook app");
  illust->OnTouchShareInstagram();
  Frames(1);
  EXPECT_EQ(PopupText(), "No Instagram app");
  EXPECT_TRUE(posts.empty());
}

TEST_F(UICaseFileIllustTest, AHiddenEndingAndTheForbiddenIllustrationAreNeverShared) {
  struct Case {
    const char* what;
    BASE_DIRECTION_SEQ_DATA row;
    const char* toast;
  };
  const Case cases[] = {{"a hidden ending", Row(1057, 4, 91), "Hidden: no share"},
                        {"the side story that stays in the game", Row(1046, 6, 5), "No share"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gm().Pop<UICaseFileIllust>();
    Frames(200);
    UICaseFileIllust* illust = Open(c.row);
    EXPECT_EQ(ToastText(), c.toast);
    for (kTYPE t : {kTYPE::Facebook, kTYPE::Twitter, kTYPE::Instagram})
      EXPECT_FALSE(illust->IsRewardShown(t));
    // The handler is called directly, so the refusal has to hold there and not just in the hidden
    // reward marks.
    illust->OnTouchShareTwitter();
    EXPECT_TRUE(posts.empty());
  }
  // Any other side-story scene may go.
  gm().Pop<UICaseFileIllust>();
  UICaseFileIllust* illust = Open(Row(1045, 5, 5));
  EXPECT_TRUE(Asked("illust", "Textures/Illust/91005.png"));
  EXPECT_TRUE(illust->IsRewardShown(kTYPE::Twitter));
}

TEST_F(UICaseFileIllustTest, ViewModeHidesTheButtonsUntilTheBackKeyThenTheBackKeyLeaves) {
  UICaseFileIllust* illust = Open(Row(1053, 2, 93));
  illust->OnTouchViewMode();
  EXPECT_FALSE(illust->IsButtonsShown());
  PressBack();
  EXPECT_TRUE(illust->IsButtonsShown());
  EXPECT_NE(gm().GetObject<UICaseFileIllust>(), nullptr);
  PressBack();
  // Leaving goes through a fade, so the check waits for its length plus a margin of 0.2 seconds.
  RunSeconds(UIFade::kDURING + 0.2);
  EXPECT_EQ(gm().GetObject<UICaseFileIllust>(), nullptr);
}

}  // namespace
}  // namespace Vantor::testing
