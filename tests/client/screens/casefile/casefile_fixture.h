/*
 * Gives tests of the case-file screens a ready scene and control over what surrounds it. SetUp
 * loads texts, popup and toast, then swaps the screens' shared default services for lambdas that
 * write each call into a field of the fixture. Some lambdas answer at once with a result the test
 * can set beforehand, such as the outcome of an ad or a post. Others keep the caller's callback in
 * a pending field until the test runs it, so the time between request and answer can be examined
 * too. TearDown restores the saved services.
 */
#pragma once
// The evidence, investigation and case-file screens from their real templates, with the generic
// popup, the item popup, the toast pool, bundles held in memory with the texts these screens show,
// a server clock at a fixed instant, and the requests and ads replaced by recorders.

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "client/core/initialization.h"
#include "client/core/pool_manager.h"
#include "client/core/preference_manager.h"
#include "client/core/resource_manager.h"
#include "client/core/text_manager.h"
#include "client/core/ui_base_popup.h"
#include "client/core/ui_toast.h"
#include "client/data/constants.h"
#include "client/data/data_manager.h"
#include "client/economy/ui_item_popup.h"
#include "client/screens/casefile/casefile_services.h"
#include "client/screens/casefile/illust_share_manager.h"
#include "client/screens/casefile/ui_evidence_slot.h"
#include "client/screens/casefile/ui_investigation_report.h"
#include "client/screens/hub/hub_hooks.h"
#include "platform/storage/folders.h"
#include "platform/ui/image.h"
#include "tests/client/core/fake_bundles.h"
#include "tests/client/core/screen_fixture.h"

namespace Vantor::testing {

class CaseFileTest : public ScreenTest {
 protected:
  static constexpr const char* kPrefix = "Assets/";
  // The server data loaded in SetUp spells out the same number as DT; change both together.
  static constexpr std::int64_t kNow = 1'800'000'000'000;  // the server's clock at sign-in, UTC ms

  void SetUp() override {
    ScreenTest::SetUp();
    // A fixed step makes the time that passes depend on the number of frames alone.
    SetFrameTime(1.0 / 60.0);
    // Comes before the pool manager below, which is initialised with the UI root tag.
    MakeUIRoot();
    ASSERT_TRUE(TextManager::Instance().LoadLocalTextFile("Scripts/English", "STRING_LOCAL"));
    // The same prefix starts every bundle path this fixture builds, here and in Asked() and
    // PutPicture().
    ResourceManager::Instance().Initialization(kPrefix, true);
    // The texts go into the bundle before LoadBundleTextFile() asks for them below. Screens fill
    // the {0} and {1} places, so "Reports {0}/{1}" with 2 and 5 reads "Reports 2/5".
    bundles.Put<engine::TextAsset>("scripts", std::string(kPrefix) + "Scripts/English/STRING_SERVER.json",
                                   R"([{"INDEX": 51043, "STRING": "Evidence: {0}"},
                                       {"INDEX": 51044, "STRING": "Unlock?"},
                                       {"INDEX": 51016, "STRING": "Too few keys"},
                                       {"INDEX": 51019, "STRING": "Too few clovers"},
                                       {"INDEX": 51010, "STRING": "Reports {0}/{1}"},
                                       {"INDEX": 51007, "STRING": "All filed"},
                                       {"INDEX": 51011, "STRING": "Investigate"},
                                       {"INDEX": 51318, "STRING": "Watch an ad?"},
                                       {"INDEX": 51022, "STRING": "No ad"},
                                       {"INDEX": 51101, "STRING": "Report 1"},
                                       {"INDEX": 51201, "STRING": "Kitchen"},
                                       {"INDEX": 51301, "STRING": "10 clovers"},
                                       {"INDEX": 3, "STRING": "Myeong-hwi"},
                                       {"INDEX": 621201, "STRING": "41"}, {"INDEX": 621202, "STRING": "Male"},
                                       {"INDEX": 621203, "STRING": "Detective"},
                                       {"INDEX": 623501, "STRING": "Lv.{0}"},
                                       {"INDEX": 51015, "STRING": "Rename for {0} keys?"},
                                       {"INDEX": 760301, "STRING": "My boss."}, {"INDEX": 760302, "STRING": "A walk."},
                                       {"INDEX": 623200, "STRING": "???"}, {"INDEX": 622002, "STRING": "Photo No.{0}"},
                                       {"INDEX": 622101, "STRING": "The clock room."},
                                       {"INDEX": 623001, "STRING": "Endings {0}/{1}"},
                                       {"INDEX": 623102, "STRING": "No.{0}"},
                                       {"INDEX": 623399, "STRING": "Not yet."},
                                       {"INDEX": 623307, "STRING": "Chandelier"},
                                       {"INDEX": 623407, "STRING": "It fell."},
                                       {"INDEX": 610008, "STRING": "x{0}"},
                                       {"INDEX": 623217, "STRING": "Hidden: no share"},
                                       {"INDEX": 641001, "STRING": "No share"},
                                       {"INDEX": 51020, "STRING": "No Facebook app"},
                                       {"INDEX": 51046, "STRING": "No Instagram app"},
                                       {"INDEX": 623228, "STRING": "#V,#Normal"},
                                       {"INDEX": 623212, "STRING": "Case closed at dawn."}])");
    ASSERT_TRUE(TextManager::Instance().LoadBundleTextFile(kBUNDLE::Scripts, "Scripts/English/STRING_SERVER",
                                                           ".json"));
    popup_ = gm().Push<UIBasePopup>(Initialization::kPOPUP);
    ASSERT_NE(popup_, nullptr);
    auto& pools = PoolManager::Instance();
    pools.Initialization(kTAG::UIRoot);
    pools.Create<UIToast>(Initialization::kTOAST, 1);
    ASSERT_TRUE(dm().SetServerData(R"({"DT": 1800000000000})"));
    // Copied before the references below are written through, since those change the shared
    // defaults themselves. Members that are not assigned below keep their default behaviour.
    slotServices_ = UIEvidenceSlot::DefaultServices();
    reportServices_ = UIInvestigationReport::DefaultServices();
    auto& report = UIInvestigationReport::DefaultServices();
    report.showRewardedVideo = [this](std::function<void(UIInvestigationReport::kADS)> done) {
      // Counts the ad and answers within the same call, so a test sets adResult before it triggers
      // the ad.
      ++adsShown;
      done(adResult);
    };
    report.startInvestigation = [this](const INVESTIGATION_REWARD_DATA& row, std::function<void()> done) {
      started.push_back(row.INDEX);
      // Holds a single callback: a second start before the first is answered replaces it, while
      // the list of indexes keeps both.
      pendingStart = std::move(done);
    };
    report.reportClick = [this] { ++reportClicks; };
    report.remainTime = [this] { return remain; };
    caseServices_ = CaseFileServices::Get();
    auto& cf = CaseFileServices::Get();
    cf.reportAchievement = [this](kACHIEVEMENT a) { achievements.push_back(a); };
    // Accepts each replay, so a test that needs a refusal must replace this lambda.
    cf.endingReplay = [this](int index) {
      replays.push_back(index);
      return true;
    };
    cf.sharedReward = [this](int type, int illust, int item, int qty, std::function<void()> done) {
      rewards.push_back({type, illust, item, qty});
      pendingReward = std::move(done);
    };
    // The rows are read when a screen asks for them, so a test can fill them after SetUp as long
    // as it does so before that.
    cf.endingRows = [this] { return endings; };
    cf.badEndingRows = [this] { return badEndings; };
    // Gives the same number whatever the argument and independently of the rows, so a test that
    // wants consistent progress sets both.
    cf.completeEndingCount = [this](int) { return collectedEndings; };
    cf.endingCount = [this] { return static_cast<int>(endings.size()); };
    cf.endingName = [](int scene) { return "Ending " + std::to_string(scene); };
    cf.hideLobby = [this] { ++lobbyHidden; };
    shareServices_ = IllustShareManager::DefaultServices();
    auto& share = IllustShareManager::DefaultServices();
    // Only the package names in the set count as installed; a test erases one to play a phone
    // without that app.
    share.isInstalled = [this](const std::string& package) { return installed.count(package) > 0; };
    // The picture is empty, as the recorders below look at the text and the outcome and ignore the
    // image.
    share.sharePicture = [](int) { return IllustShareManager::Picture{}; };
    share.postFacebook = [this](IllustShareManager::Picture,
                                std::function<void(IllustShareManager::kPOST)> done) {
      posts.emplace_back("facebook");
      done(postResult);
    };
    share.tweet = [this](IllustShareManager::Picture, const std::string& message,
                         const std::vector<std::string>& tags, std::function<void(bool)> done) {
      // Only the first tag is recorded: the message "Hi" with tags "#V" and "#Normal" becomes
      // "twitter: Hi #V". Without tags the entry ends in a space.
      posts.push_back("twitter: " + message + " " + (tags.empty() ? "" : tags.front()));
      // This callback knows just success or not, so any other postResult arrives as false.
      done(postResult == IllustShareManager::kPOST::Success);
    };
    share.postInstagram = [this](IllustShareManager::Picture,
                                 std::function<void(IllustShareManager::kPOST)> done) {
      posts.emplace_back("instagram");
      done(postResult);
    };
    share.logShare = [this](IllustShareManager::kTYPE, int index, bool rewarded) {
      // Picture 7 is logged as "7 rewarded" when the share earned a reward and as "7 again" when
      // it did not.
      shareLogs.push_back(std::to_string(index) + (rewarded ? " rewarded" : " again"));
    };
    share.hideProgress = [] {};
    // Saved before playTutorial is replaced at the end of SetUp; the other hub hooks stay as they
    // were.
    hooks_ = GetHubHooks();
    auto& slot = UIEvidenceSlot::DefaultServices();
    slot.buyEvidence = [this](const EVIDENCE_DATA& data, std::function<void()> done) {
      // The purchase is recorded but not carried out; the card becomes owned when AnswerBuy()
      // runs.
      bought.push_back(data.INDEX);
      pendingBuy = std::move(done);
    };
    slot.logBuy = [this](bool withKeys) { buyEvents.push_back(withKeys ? "keys" : "clovers"); };
    // Read on each call, so a test can switch to another user by changing the field.
    slot.userId = [this] { return user; };
    GetHubHooks().playTutorial = [this](std::string_view name) { tutorials.emplace_back(name); };
  }
  void TearDown() override {
    // The replaced lambdas hold a pointer to this fixture, so each set is put back before the
    // fixture goes away. A service newly replaced in SetUp needs its own saved copy and a line
    // here.
    UIEvidenceSlot::DefaultServices() = slotServices_;
    UIInvestigationReport::DefaultServices() = reportServices_;
    CaseFileServices::Get() = caseServices_;
    IllustShareManager::DefaultServices() = shareServices_;
    GetHubHooks() = hooks_;
    ScreenTest::TearDown();
  }

  static DataManager& dm() { return DataManager::Instance(); }
  // User data from JSON; false when it does not read.
  static bool User(const std::string& json) { return dm().SetUserData(json); }
  // The answer of the last buy request arrives: the card is owned, then its callback runs.
  void AnswerBuy() {
    // A fatal assertion in a helper leaves only the helper, so the calling test continues after
    // this failure.
    ASSERT_FALSE(bought.empty());
    // Ownership comes first because the callback may redraw the card and has to find it owned.
    dm().UserData().EVIDENCE.push_back(bought.back());
    // The callback is moved out and the field cleared before the call, so a callback that starts
    // another purchase can store its own without it being wiped afterwards.
    auto done = std::move(pendingBuy);
    pendingBuy = {};
    if (done) done();
    // One frame lets the screens act on the answer before the test looks at them.
    Frames(1);
  }
  // The text of the toast on screen, or empty.
  std::string ToastText() {
    for (UIToast* t : scene().FindObjectsOfType<UIToast>()) {
      // A toast object can exist without being on screen, so finding one is not enough; its root
      // must be shown as well.
      if (t->IsRootShown()) return t->Text();
    }
    return {};
  }
  bool PopupShown() const { return popup_->gameObject().activeSelf(); }
  std::string PopupText() const { return popup_->Message(); }
  // Whether the bundles were asked for this asset (the prefix is added here).
  bool Asked(const std::string& bundle, const std::string& asset) const {
    for (const auto& [b, a] : bundles.requests) {
      // The comparison is exact, so the caller passes the path as it was requested, with its
      // extension if the request had one.
      if (b == bundle && a == std::string(kPrefix) + asset) return true;
    }
    return false;
  }
  // A plain picture of the given size as a bundle texture "<path>.png".
  void PutPicture(const std::string& bundle, const std::string& path, int width, int height) {
    ASSERT_TRUE(bundles.PutPicture(bundle, std::string(kPrefix) + path + ".png", width, height));
  }
  // Adds a row without looking for an older one with the same key, so a second call for that key
  // leaves both in the list.
  static void SetValue(int key, int value) {
    VALUE_DATA row;
    row.INDEX = key;
    row.VALUE = value;
    dm().m_ListOfValueData.push_back(row);
  }

  FakeBundles bundles;
  UIBasePopup* popup_ = nullptr;
  std::string user = "user-a";
  std::vector<int> bought;
  // Empty until a purchase is requested and again once AnswerBuy() has taken the callback.
  std::function<void()> pendingBuy;
  std::vector<std::string> buyEvents;
  std::vector<std::string> tutorials;
  int adsShown = 0;
  UIInvestigationReport::kADS adResult = UIInvestigationReport::kADS::Rewarded;
  std::vector<int> started;
  std::function<void()> pendingStart;
  int reportClicks = 0;
  float remain = -1;  // seconds of cool-down the request channel reports
  std::vector<kACHIEVEMENT> achievements;
  std::vector<int> replays;
  // The defaulted equality lets a test compare the whole list of rewards with expected values in
  // one step.
  struct Reward {
    int type, illust, item, qty;
    bool operator==(const Reward&) const = default;
  };
  std::vector<Reward> rewards;
  std::function<void()> pendingReward;
  std::vector<ENDING_SEQ_DATA> endings;
  std::vector<BAD_ENDING_DATA> badEndings;
  int collectedEndings = 0;
  int lobbyHidden = 0;
  // Both apps are present by default, so the case of a missing app has to be set up by the test.
  std::set<std::string> installed = {IllustShareManager::kFACEBOOK_PACKAGE,
                                     IllustShareManager::kINSTAGRAM_PACKAGE};
  IllustShareManager::kPOST postResult = IllustShareManager::kPOST::Success;
  std::vector<std::string> posts;
  std::vector<std::string> shareLogs;

 private:
  // Private, so that a derived test cannot alter the copies TearDown relies on.
  UIEvidenceSlot::Services slotServices_;
  UIInvestigationReport::Services reportServices_;
  CaseFileServices caseServices_;
  IllustShareManager::Services shareServices_;
  HubHooks hooks_;
};

}  // namespace Vantor::testing
