/*
 * Takes the UIValidClient screen through the content check at start-up, with a test backend, a
 * counting content server and a built-in copy of the bundles. A test writes the content, starts
 * the backend and pushes the screen. It then runs frames until the screen has gone or a popup
 * stops it, presses a button and runs on. The stored BUNDLE_VERSION matters for the path: at first
 * the built-in bundles are copied, and once it is 5 the screen goes straight to the server's
 * version. Quitting and opening an address are replaced by hooks that only record the call.
 */
#include "client/content/ui_valid_client.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "client/data/constants.h"
#include "client/net/test_account_dialog.h"
#include "client/net/title_hooks.h"
#include "client/net/ui_title.h"
#include "platform/bundles/bundle.h"
#include "platform/bundles/bundle_description.h"
#include "platform/bundles/manifest.h"
#include "platform/storage/folders.h"
#include "tests/client/content/content_server.h"
#include "tests/client/net/net_fixture.h"

namespace Vantor::testing {
namespace {

namespace fs = std::filesystem;
using Bundle::BundleManager;
using kSTATE = UIValidClient::kSTATE;
constexpr const char* kPrefix = "Assets/Editor Default Resources/BundleResources/";

// Creates missing folders and replaces an existing file, so content can be written over an earlier
// version.
void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One content version in `dir`: the named bundles of one text each, their manifest and description.
void WriteContent(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& bundles) {
  std::vector<engine::BundleManifest::Entry> entries;
  engine::BundleDescription d;
  for (const auto& [name, text] : bundles) {
    // Equal texts must give equal files and hashes; that is how a served bundle is recognised as
    // the one already copied.
    engine::BundleWriter w;
    w.Add(kPrefix + std::string("Textures/") + name + ".txt", engine::AssetKind::kText, {text.begin(), text.end()});
    auto file = w.Finish();
    WriteFile(dir / name, file);
    entries.push_back({name, engine::BundleHash::Of(file)});
    d.bundleSizes[name] = 1048576;  // 1 MB each, as the description states it
  }
  engine::BundleWriter m;
  m.Add(std::string(engine::kManifestAssetName), engine::AssetKind::kManifest, engine::BundleManifest::Encode(entries));
  auto manifest = m.Finish();
  WriteFile(dir / "AOS", manifest);
  d.manifestName = "AOS";
  d.hash = engine::BundleHash::Of(manifest).ToString();
  auto json = d.ToJson();
  WriteFile(dir / "BundleData.json", {json.begin(), json.end()});
}

// The order matters, since tests change an entry by its index: 0 is scripts and 2 is bg.
const std::vector<std::pair<std::string, std::string>> kShipped = {
    {"scripts", "[{\"INDEX\":1}]"}, {"atlas", "sprites"}, {"bg", "sky at dusk"}};

class UIValidClientTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The hooks are shared by the whole process, so the originals are kept and put back in
    // TearDown.
    saved_ = GetTitleHooks();
    GetTitleHooks().quitApp = [this] { ++quits_; };
    GetTitleHooks().openURL = [this](const std::string& url) { opened_.push_back(url); };
    GetTitleHooks().pushValidClient = [] {
      GameManager::Instance().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
    };
    // Set before the backend starts, so that a test can still clear it to get a server without
    // content.
    config_.content = tempDir() / "content";
    engine::Folders::SetBuiltinFiles(tempDir() / "builtin");
    WriteContent(tempDir() / "builtin", kShipped);
  }
  void TearDown() override {
    // The replaced hooks refer to this fixture and have to go before it does.
    GetTitleHooks() = saved_;
    content_.reset();
    NetTest::TearDown();
  }
  // The backend, with the content on a server that counts its requests.
  void Start() {
    StartBackend();
    content_ = std::make_unique<ContentServer>(tempDir() / "content");
    Point(content_->base());
    title_ = gm().Push<UITitle>(Constants::kPREFAB_UI_TITLE);
    ASSERT_NE(title_, nullptr);
  }
  void Point(const std::string& contentUrl, std::optional<std::string> functionsUrl = std::nullopt) {
    // Works on a copy of the current endpoints, so an address that is not given keeps its value.
    auto endpoints = *BackendConnection::Instance().Endpoints();
    endpoints.content_url = contentUrl;
    if (functionsUrl) endpoints.functions_url = *functionsUrl;
    BackendConnection::Instance().Configure(endpoints, [this] { return client_s_.load(); });
    NetworkManager::Instance().DisposeObject();  // its functions client follows the new address
    // Comes after the dispose, so that it is the new network manager which gets the identity.
    BindIdentity();
  }
  UIValidClient* Screen() { return gm().GetObject<UIValidClient>(); }
  // Frames until the screen has gone or stops at a popup; the states it passed through.
  std::vector<kSTATE> Run() {
    // Notes a state when it differs from the last one noted, so a state can appear twice if
    // another lies between. None is left out, and the states are looked at once per frame, so one
    // that comes and goes within a frame is not seen.
    std::vector<kSTATE> states;
    FramesUntil([&] {
      UIValidClient* s = Screen();
      if (s != nullptr && (states.empty() || states.back() != s->State()) && s->State() != kSTATE::None)
        states.push_back(s->State());
      return s == nullptr || PopupShown();
    });
    return states;
  }
  // The test account dialog in the stack is taken as the sign that the title was told to go on.
  bool TitleNotified() { return gm().HasKey<UITestAccount>(); }
  // Counts the three bundles and leaves out the description and manifest, which are read even when
  // nothing has to be downloaded.
  int BundleHits() { return content_->hits("/AOS/5/scripts") + content_->hits("/AOS/5/atlas") + content_->hits("/AOS/5/bg"); }

  TitleHooks saved_;
  std::unique_ptr<ContentServer> content_;
  UITitle* title_ = nullptr;
  int quits_ = 0;
  std::vector<std::string> opened_;
};

TEST_F(UIValidClientTest, FirstStartCopiesTheShippedBundlesAndTheNextStartDownloadsNothing) {
  // Served and shipped content are the same, so after the copy the cache already holds what the
  // server's manifest asks for.
  WriteContent(tempDir() / "content" / "AOS" / "5", kShipped);
  Start();
  ASSERT_NE(gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT), nullptr);
  EXPECT_FALSE(Screen()->ProgressShown());
  const auto states = Run();
  EXPECT_EQ(states, (std::vector<kSTATE>{kSTATE::LoadLocalBundle, kSTATE::DownloadLocalBundle, kSTATE::LoadServerBundle}));
  ASSERT_EQ(Screen(), nullptr) << "no download question: the shipped bundles are the server's";
  EXPECT_EQ(BundleHits(), 0);
  EXPECT_EQ(dm().ConfigData().BUNDLE_VERSION, 5);
  EXPECT_TRUE(BundleManager::Instance().HasBundle(kBUNDLE::Scripts));
  Frames(1);
  EXPECT_TRUE(TitleNotified());

  // The next start goes straight to loading the cached version.
  gm().Pop<UITestAccount>();
  // Drops the loaded bundles but not the cache, as a restart would; the dialog was removed before,
  // so it does not linger from the first start.
  BundleManager::Instance().DisposeObject();
  ASSERT_NE(gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT), nullptr);
  std::string firstCount;
  // Run would return only after the screen has gone, and the text has to be caught while the
  // loading state is on screen.
  FramesUntil([&] {
    if (Screen() != nullptr && Screen()->State() == kSTATE::LoadServerBundle && firstCount.empty())
      firstCount = Screen()->CountText();
    return Screen() == nullptr;
  });
  // Reads as the first of three, with markup around the total.
  EXPECT_EQ(firstCount, "1/[326dca]3[-]");
  EXPECT_EQ(BundleHits(), 0);
  EXPECT_TRUE(BundleManager::Instance().HasBundle(kBUNDLE::Scripts));
}

TEST_F(UIValidClientTest, ChangedBundleIsDownloadedAloneAfterTheSizeQuestion) {
  auto changed = kShipped;
  // Entry 2 is bg; its new text gives a new hash, so the shipped copy no longer matches.
  changed[2].second = "sky at night";
  WriteContent(tempDir() / "content" / "AOS" / "5", changed);
  Start();
  gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
  Run();
  ASSERT_TRUE(PopupShown());
  // Only the one changed bundle is counted, at its stated 1048576 bytes.
  EXPECT_EQ(popup_->Message(), "New story content is available (1.00 MB). Download it now? A Wi-Fi connection is "
                               "recommended.");
  EXPECT_TRUE(popup_->IsYesNoShown());
  popup_->OnBtnYes();
  // The button changes the state at once, without a frame in between.
  EXPECT_EQ(Screen()->State(), kSTATE::DownloadServerBundle);
  EXPECT_EQ(Screen()->CountText(), "1/[326dca]1[-]");
  const auto states = Run();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(states.back(), kSTATE::LoadServerBundle);
  EXPECT_EQ(content_->hits("/AOS/5/bg"), 1);
  // These two came from the built-in copy and match the server's hashes, so they are not
  // requested.
  EXPECT_EQ(content_->hits("/AOS/5/scripts") + content_->hits("/AOS/5/atlas"), 0);
  auto bg = BundleManager::Instance().LoadBundleObject<engine::TextAsset>("bg", std::string(kPrefix) + "Textures/bg.txt");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->text, "sky at night");
}

TEST_F(UIValidClientTest, DecliningQuitsAndPoppingAtTheQuestionDiscardsTheDownloads) {
  auto changed = kShipped;
  changed[0].second = "[]";
  WriteContent(tempDir() / "content" / "AOS" / "5", changed);
  Start();
  gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
  Run();
  ASSERT_TRUE(PopupShown());
  popup_->OnBtnNo();
  EXPECT_EQ(quits_, 1);
  // The quit hook only counts here, so the screen and its queued downloads are still there after
  // No.
  ASSERT_GT(BundleManager::Instance().GetDownloadPacketCount(), 0);
  gm().Pop<UIValidClient>();
  // Gives the popped screen time to clean up before the queue is checked.
  Frames(2);
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 0);
  EXPECT_FALSE(TitleNotified());
  EXPECT_EQ(BundleHits(), 0);
}

TEST_F(UIValidClientTest, ClientBelowTheEssentialVersionStopsAtTheUpdatePopup) {
  WriteContent(tempDir() / "content" / "AOS" / "5", kShipped);
  // Tests both sides of the limit: a required version equal to the client's passes, one higher
  // stops at the popup.
  for (int essential : {Constants::kVERSION_CODE, Constants::kVERSION_CODE + 1}) {
    SCOPED_TRACE(essential);
    config_.server_data["PLATFORM"]["AOS"]["ESSENTIAL_VERSION"] = essential;
    config_.server_data["PLATFORM"]["AOS"]["URL"] = "market://details?id=veridane";
    Start();
    gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
    const auto states = Run();
    if (essential == Constants::kVERSION_CODE) {
      EXPECT_EQ(Screen(), nullptr);
      continue;
    }
    ASSERT_TRUE(PopupShown());
    // No state was noted because the screen never left None: the version is checked before any
    // bundle is touched.
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(UIValidClient::kTEXT_UPDATE, false));
    popup_->OnBtnConfirm();
    EXPECT_EQ(opened_, std::vector<std::string>{"market://details?id=veridane"});
    Frames(2);
    EXPECT_TRUE(PopupShown()) << "there is no way past it";
    EXPECT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->State(), kSTATE::None);
  }
}

TEST_F(UIValidClientTest, FailedServerDataOrBundleShowsTheErrorAndConfirmRetriesFromTheStart) {
  WriteContent(tempDir() / "content" / "AOS" / "5", kShipped);
  Start();
  const std::string functions = BackendConnection::Instance().Endpoints()->functions_url;
  // Only the functions address leads nowhere; the content server stays reachable, so the error
  // comes from the missing server data.
  Point(content_->base(), "http://127.0.0.1:9/none/none");
  gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
  Run();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(UIValidClient::kTEXT_BUNDLE_ERROR, false));

  // The backend is back, but a bundle is missing from the server.
  Point(content_->base(), functions);
  const fs::path bg = tempDir() / "content" / "AOS" / "5" / "bg";
  // The manifest still lists bg, so the screen queues it and then gets a 404.
  fs::rename(bg, tempDir() / "bg.away");
  dm().SetAutoLogin(kLOGIN_TYPE::None);
  {
    CONFIG_DATA c = dm().ConfigData();
    // With this version stored the built-in copy is skipped. Nothing is cached yet, so the bundles
    // have to be downloaded and the question appears.
    c.BUNDLE_VERSION = 5;  // a later start: everything comes from the server
    dm().SetConfigData(c);
  }
  popup_->OnBtnConfirm();
  Run();
  ASSERT_TRUE(PopupShown());
  popup_->OnBtnYes();  // the download question
  Run();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(UIValidClient::kTEXT_BUNDLE_ERROR, false));

  fs::rename(tempDir() / "bg.away", bg);
  // Confirm starts over from the beginning, so the download question has to be answered a second
  // time.
  popup_->OnBtnConfirm();
  Run();
  ASSERT_TRUE(PopupShown());
  popup_->OnBtnYes();
  Run();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(BundleManager::Instance().HasBundle(kBUNDLE::Scripts));
}

TEST_F(UIValidClientTest, BuiltInFilesOnTheContentHostAreFetchedAndAFailedOneIsAskedForAgain) {
  // The browser's built-in files: the content host's copy of their version, no folder at all.
  WriteContent(tempDir() / "content" / "AOS" / "5", kShipped);
  // Without the folder, the built-in files can only come from the host set below.
  fs::remove_all(tempDir() / "builtin");
  Start();
  // Has to follow Start, because the content server and its port do not exist earlier.
  engine::Folders::SetBuiltinHost(content_->base() + "AOS/5");
  const fs::path bg = tempDir() / "content" / "AOS" / "5" / "bg";
  fs::rename(bg, tempDir() / "bg.away");
  gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
  Run();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup_->Message(), UIBasePopup::GetText(UIValidClient::kTEXT_BUNDLE_ERROR, false));
  // The version is stored after a complete copy; storing it now would make the retry skip the
  // built-in files.
  EXPECT_EQ(dm().ConfigData().BUNDLE_VERSION, 0) << "nothing counts as copied yet";

  fs::rename(tempDir() / "bg.away", bg);
  popup_->OnBtnConfirm();
  const auto states = Run();
  EXPECT_EQ(states, (std::vector<kSTATE>{kSTATE::LoadLocalBundle, kSTATE::DownloadLocalBundle,
                                         kSTATE::LoadServerBundle}));
  ASSERT_EQ(Screen(), nullptr) << "no download question: the built-in files are the server's version";
  EXPECT_EQ(dm().ConfigData().BUNDLE_VERSION, 5);
  EXPECT_TRUE(BundleManager::Instance().HasBundle(kBUNDLE::BG));
  // Each bundle came once (the missing one twice); what the cache kept was not asked for again.
  EXPECT_EQ(content_->hits("/AOS/5/scripts"), 1);
  EXPECT_EQ(content_->hits("/AOS/5/atlas"), 1);
  // The first request got a 404, which the server counts as well; the second one delivered the
  // file.
  EXPECT_EQ(content_->hits("/AOS/5/bg"), 2);
  // One request serves both attempts, and also the later check of the server's version, since all
  // of them want the same manifest.
  EXPECT_EQ(content_->hits("/AOS/5/AOS"), 1);
}

TEST_F(UIValidClientTest, ManifestListingNoBundlesDoesNotWaitForever) {
  // An empty list on both sides: no bundle will ever send a report, so a screen that waited for
  // one would stay open.
  WriteContent(tempDir() / "builtin", {});
  WriteContent(tempDir() / "content" / "AOS" / "5", {});
  Start();
  gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
  const auto states = Run();
  // DownloadLocalBundle is missing because there is nothing to copy, yet the version is still
  // stored.
  EXPECT_EQ(states, (std::vector<kSTATE>{kSTATE::LoadLocalBundle, kSTATE::LoadServerBundle}));
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(dm().ConfigData().BUNDLE_VERSION, 5);
}

TEST_F(UIValidClientTest, ServerWithoutContentLoadsTheBuiltInCopyAndGoesOn) {
  // Must come before Start, which hands the configuration to the backend.
  config_.content.clear();
  Start();
  gm().Push<UIValidClient>(Constants::kPREFAB_UI_VALID_CLIENT);
  const auto states = Run();
  // The screen returns to LoadLocalBundle after the copy and loads from there, where the other
  // tests go on to LoadServerBundle.
  EXPECT_EQ(states, (std::vector<kSTATE>{kSTATE::LoadLocalBundle, kSTATE::DownloadLocalBundle, kSTATE::LoadLocalBundle}));
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_TRUE(BundleManager::Instance().HasBundle(kBUNDLE::Scripts));
  // The content server runs here too, so a total of zero shows that not even a description was
  // requested.
  EXPECT_EQ(content_->totalHits(), 0);
}

}  // namespace
}  // namespace Vantor::testing
