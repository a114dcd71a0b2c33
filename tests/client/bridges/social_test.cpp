/*
 * Tests posting pictures to Facebook, Instagram and Twitter, with the log-ins that may come first.
 * A post writes its picture to a temporary PNG in the data folder and removes it again once the
 * result is known, often some frames later, so the tests run frames and then count what is left.
 * Accounts come from the fixture's picker, which answers as pickAccount says and counts how often
 * it was opened. Posts need the activity, which SetUp starts through AndroidManager.
 */
#include <filesystem>
#include <optional>
#include <vector>

#include "client/bridges/android_manager.h"
#include "client/bridges/bridge_services.h"
#include "client/bridges/vt_facebook.h"
#include "client/bridges/vt_instagram.h"
#include "client/bridges/vt_twitter.h"
#include "client/content/download_manager.h"
#include "platform/services/share_sheet.h"
#include "platform/storage/folders.h"
#include "platform/ui/image.h"
#include "tests/client/bridges/bridge_fixture.h"

namespace Vantor::testing {
namespace {

using Fablemint::VtFacebook;
using Fablemint::VtInstagram;

// Small and of a single opaque colour, since the tests look at whether the files exist and not at
// what they show.
std::shared_ptr<const engine::Image> Picture() {
  auto image = std::make_shared<engine::Image>(8, 8);
  image->Fill({0.2F, 0.4F, 0.6F, 1.0F});
  return image;
}

// PNG files left directly in the data folder (the temporary pictures live there).
int TemporaryPictures() {
  int n = 0;
  // This iterator does not enter subfolders, so the posts kept under Shared are not counted.
  for (const auto& e : std::filesystem::directory_iterator(engine::Folders::persistentData())) {
    n += e.path().extension() == ".png" ? 1 : 0;
  }
  return n;
}

class SocialTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    AndroidManager::Instance().Initialization();
  }
  void StartFacebook() {
    VtFacebook::Instance().Initialization("100000000000001", "desktop-app", "https://example.org/page");
    Frames(1);
  }
};

TEST_F(SocialTest, AFacebookPostDeletesItsTemporaryPictureWhenTheResultArrives) {
  StartFacebook();
  std::vector<VtFacebook::kPOST_RESULT> results;
  // There is no token yet, so this first post goes through the account picker.
  VtFacebook::Instance().Post("", "", Picture(), [&](VtFacebook::kPOST_RESULT r) { results.push_back(r); });
  // The dialog answered at once; the picture waits for the activity's report.
  const std::string path = VtFacebook::Instance().TemporaryImagePath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::exists(path));
  // The picture must lie in the very folder that TemporaryPictures looks through, or its count of
  // zero would prove nothing.
  EXPECT_EQ(std::filesystem::path(path).parent_path(), engine::Folders::persistentData());
  Frames(2);  // the activity reports by name on the next frame
  EXPECT_EQ(results, std::vector<VtFacebook::kPOST_RESULT>{VtFacebook::kPOST_RESULT::Success});
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(VtFacebook::Instance().TemporaryImagePath().empty());
  EXPECT_EQ(TemporaryPictures(), 0);
  EXPECT_EQ(BridgeServices::Instance().Activity().SharedPosts("facebook").size(), 1U);
  EXPECT_TRUE(BridgeServices::Instance().Activity().facebookInitialised());

  // Logged in with a token: the next post asks nothing.
  VtFacebook::Instance().Post("", "", Picture(), [&](VtFacebook::kPOST_RESULT r) { results.push_back(r); });
  Frames(3);
  // Still the one opening from the first post.
  EXPECT_EQ(pickerShown, 1);
  EXPECT_EQ(results.size(), 2U);
  EXPECT_EQ(TemporaryPictures(), 0);
}

TEST_F(SocialTest, AnInstagramResultOfAnyTextDeletesThePictureButOnlyKnownOnesReport) {
  std::vector<VtInstagram::kPOST_RESULT> results;
  VtInstagram::Instance().Post(Picture(), [&](VtInstagram::kPOST_RESULT r) { results.push_back(r); });
  const std::string path = VtInstagram::Instance().TemporaryImagePath();
  ASSERT_TRUE(std::filesystem::exists(path));
  // An unknown text ends the need for the picture but tells the caller nothing.
  VtInstagram::Instance().OnPostResult("Maybe");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(results.empty());
  // The callback outlives a result: the one given to the single post above takes both Cancel and
  // Error after the unknown text.
  for (const auto& [text, code] : {std::pair{"Cancel", VtInstagram::kPOST_RESULT::Cancel},
                                   std::pair{"Error", VtInstagram::kPOST_RESULT::Error}}) {
    results.clear();
    VtInstagram::Instance().OnPostResult(text);
    EXPECT_EQ(results, std::vector<VtInstagram::kPOST_RESULT>{code});
  }
  Frames(2);  // the activity's own answer to the first post comes late and is taken too
  EXPECT_EQ(TemporaryPictures(), 0);
}

TEST_F(SocialTest, APostTheActivityCannotTakeFailsAndLeavesNoPicture) {
  AndroidManager::Instance().DisposeObject();  // start-up found no activity
  std::optional<VtInstagram::kPOST_RESULT> result;
  VtInstagram::Instance().Post(Picture(), [&](VtInstagram::kPOST_RESULT r) { result = r; });
  // The error comes within the call, as no frame has been run.
  EXPECT_EQ(result, VtInstagram::kPOST_RESULT::Error);
  EXPECT_EQ(TemporaryPictures(), 0);
}

TEST_F(SocialTest, ACancelledFacebookLogInGivesNoTokenAndAFailedOneAnError) {
  StartFacebook();
  // The picker now answers with no account, as if the user had closed the dialog.
  pickAccount = false;
  std::optional<std::string> token;
  VtFacebook::Instance().Authenticate(VtFacebook::TokenCallback([&](const std::string& t) { token = t; }));
  Frames(1);
  // An empty token still means that the callback came, which is different from no answer at all.
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(*token, "");  // the caller's cancel

  engine::SetSocialAccountPicker(nullptr);  // no dialog: the log-in fails
  std::optional<VtFacebook::kPOST_RESULT> result;
  // Without a token the post has to log in first, so the failed log-in becomes the result of the
  // post.
  VtFacebook::Instance().Post("", "", Picture(), [&](VtFacebook::kPOST_RESULT r) { result = r; });
  Frames(2);
  EXPECT_EQ(result, VtFacebook::kPOST_RESULT::Error);
  EXPECT_EQ(TemporaryPictures(), 0);
}

TEST_F(SocialTest, ATweetWithoutASessionLogsInFirstAndDropsItsPicture) {
  std::optional<bool> ok;
  VtTwitter::Instance().Tweet(Picture(), "Case closed", {"Veridane"}, [&](bool r) { ok = r; });
  Frames(2);
  EXPECT_EQ(lastProvider, "twitter.com");
  EXPECT_EQ(ok, true);
  // The id of the fixture's account, so the session came from the picker.
  EXPECT_EQ(VtTwitter::Instance().GetSessionID(), "user-1");
  EXPECT_EQ(TemporaryPictures(), 0);
  // A directory iterator equal to the default one is at its end, meaning an empty folder. The
  // expected false therefore says that the tweet left something there.
  EXPECT_EQ(std::filesystem::directory_iterator(engine::Folders::persistentData() / "Shared" / "twitter") ==
                std::filesystem::directory_iterator(),
            false);

  // With the session still in place the next tweet would not log in, and the refused account would
  // have no effect.
  VtTwitter::Instance().SignOut();
  pickAccount = false;
  ok.reset();
  VtTwitter::Instance().Tweet(Picture(), "again", {}, [&](bool r) { ok = r; });
  Frames(2);
  EXPECT_EQ(ok, false);
  EXPECT_EQ(TemporaryPictures(), 0);
}

TEST_F(SocialTest, SignedRequestsCarryTheOAuthHeaderAndAnEmptyDeviceIdSendsNothing) {
  auto& twitter = VtTwitter::Instance();
  twitter.Initialization("https://example.org/profile", "1234-token", "token-secret", "consumer-key",
                         "consumer-secret", "veridane.desktop");
  // Both times are passed in and not read from the clock, so the nonce and the timestamp can be
  // compared with fixed text.
  const std::string header =
      twitter.Authorization(VtTwitter::kFOLLOWERS_IDS_API, 638400000000000000LL, 1700000000);
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // prefix. It stops before the signature's value.
  EXPECT_EQ(
      header.rfind("OAuth oauth_nonce=\"NjM4NDAwMDAwMDAwMDAwMDAw\", oauth_signature_method=\"HMAC-SHA1\", "
                   "oauth_timestamp=\"1700000000\", oauth_consumer_key=\"consumer-key\", "
                   "oauth_token=\"1234-token\", oauth_signature=\"",
                   0),
      0U)
      << header;
  EXPECT_NE(header.find("\", oauth_version=\"1.0\""), std::string::npos);
  // The secrets serve to sign the request and must not appear in what is sent.
  EXPECT_EQ(header.find("token-secret"), std::string::npos);
  EXPECT_EQ(header.find("consumer-secret"), std::string::npos);
  // This time is in milliseconds, unlike the seconds above: 1700000000000 becomes
  // 2023-11-14T22:13:20Z. Its colons and the one in the device id are percent-encoded as %3A.
  EXPECT_EQ(twitter.ConversionQuery("ab:cd", 1700000000000LL),
            "?app_id=veridane.desktop&conversion_time=2023-11-14T22%3A13%3A20Z&conversion_type=INSTALL"
            "&hashed_device_id=ab%3Acd&os_type=ANDROID");

  twitter.ConversionEvent("");
  twitter.ConversionEvent2("");
  // Neither of the two calls may queue a request for an empty id; the same queue then grows to one
  // with a real id.
  EXPECT_EQ(DownloadManager::Instance().queued(), 0U);
  twitter.ConversionEvent("device");
  EXPECT_EQ(DownloadManager::Instance().queued(), 1U);
}

TEST_F(SocialTest, TheShareSheetPostsCancelsOrFailsEachShare) {
  std::vector<engine::ShareChoice> choices;
  std::vector<std::string> asked;
  // Each share takes the first of the prepared choices, so one must be supplied per share; calling
  // front on an empty vector is undefined.
  engine::SetShareSheet([&](const std::string& service, std::function<void(engine::ShareChoice)> done) {
    asked.push_back(service);
    const engine::ShareChoice choice = choices.front();
    choices.erase(choices.begin());
    done(choice);
  });
  StartFacebook();
  // The number of kept posts adds up over the rows, so the successful post stands last and the two
  // before it must leave the count at zero.
  const struct {
    engine::ShareChoice choice;
    VtFacebook::kPOST_RESULT result;
    std::size_t kept;
  } posts[] = {{engine::ShareChoice::Cancel, VtFacebook::kPOST_RESULT::Cancel, 0},
               {engine::ShareChoice::Fail, VtFacebook::kPOST_RESULT::Error, 0},
               {engine::ShareChoice::Post, VtFacebook::kPOST_RESULT::Success, 1}};
  for (const auto& p : posts) {
    choices = {p.choice};
    std::optional<VtFacebook::kPOST_RESULT> result;
    VtFacebook::Instance().Post("", "", Picture(), [&](VtFacebook::kPOST_RESULT r) { result = r; });
    // Leaves room for the log-in of the first post as well as for the report that comes on a later
    // frame.
    Frames(3);
    EXPECT_EQ(result, p.result);
    EXPECT_EQ(BridgeServices::Instance().Activity().SharedPosts("facebook").size(), p.kept);
    EXPECT_EQ(TemporaryPictures(), 0);
  }
  // A tweet reports only success or not, so cancelling and failing look the same to its caller.
  for (const auto& [choice, ok] :
       {std::pair{engine::ShareChoice::Cancel, false}, std::pair{engine::ShareChoice::Fail, false},
        std::pair{engine::ShareChoice::Post, true}}) {
    choices = {choice};
    std::optional<bool> tweeted;
    VtTwitter::Instance().Tweet(Picture(), "Case closed", {}, [&](bool r) { tweeted = r; });
    Frames(3);
    EXPECT_EQ(tweeted, ok);
  }
  // The sheet was asked exactly once per share, including those that were cancelled or failed.
  EXPECT_EQ(asked,
            (std::vector<std::string>{"facebook", "facebook", "facebook", "twitter", "twitter", "twitter"}));
  // The sheet refers to this test's local vectors, so it has to be removed before they go out of
  // scope.
  engine::SetShareSheet(nullptr);
}

}  // namespace
}  // namespace Vantor::testing
