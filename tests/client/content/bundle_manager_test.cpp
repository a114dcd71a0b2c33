/*
 * Runs BundleManager against a loopback content server and a built-in folder, and checks what it
 * fetches, what it takes from the cache and what it reports. A run first reads the description and
 * manifest, which yields the first report and fills the download and load queues. Draining those
 * queues then yields one report per bundle. The fixture writes real bundle files and remembers
 * their hashes, so tests can ask the cache about exact versions. Disposing the manager between
 * runs acts as a restart, because the cache on disk stays.
 */
#include "client/content/bundle_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "client/content/download_manager.h"
#include "platform/app/device.h"
#include "platform/app/time.h"
#include "platform/bundles/bundle_cache.h"
#include "platform/bundles/bundle_description.h"
#include "platform/bundles/manifest.h"
#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "tests/client/content/content_server.h"
#include "tests/support/engine_test.h"

namespace Vantor::Bundle {
namespace {

namespace fs = std::filesystem;
using R = BundleManager::kRESULT_TYPE;
// Assets are stored under this full path inside a bundle, so a lookup has to put the same prefix
// in front.
constexpr const char* kPrefix = "Assets/Editor Default Resources/BundleResources/";

// Builds a bundle holding one text asset. The same name and text must give the same bytes, because
// tests rewrite the content and expect unchanged bundles to keep their hash.
std::vector<std::uint8_t> OneText(const std::string& asset, const std::string& text) {
  engine::BundleWriter w;
  w.Add(kPrefix + asset, engine::AssetKind::kText, {text.begin(), text.end()});
  return w.Finish();
}

void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class BundleManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The content has to be on disk before a test sends its first request.
    WriteContent("first");
    server_ = std::make_unique<testing::ContentServer>(tempDir() / "server");
  }
  void TearDown() override {
    server_.reset();
    EngineTest::TearDown();
  }

  // Version 5 of the content: three bundles; `bg` changes with `look`. Sizes are given for two.
  void WriteContent(const std::string& look) {
    // Matches the address that ReadFromServer uses: the server's base followed by AOS/5.
    auto dir = tempDir() / "server" / "AOS" / "5";
    std::vector<engine::BundleManifest::Entry> entries;
    for (auto [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"scripts", "[{\"INDEX\":1}]"}, {"atlas", "sprites"}, {"bg", "sky " + look}}) {
      auto file = OneText("Textures/" + name + ".txt", text);
      WriteFile(dir / name, file);
      entries.push_back({name, engine::BundleHash::Of(file)});
      // Writing the content again overwrites these entries, so hashes_ describes the latest
      // content and not what an earlier run cached.
      hashes_[name] = entries.back().hash;
    }
    engine::BundleWriter m;
    // The manifest is itself packed as a bundle with a single asset, and the description carries
    // the hash of that packed file.
    m.Add(std::string(engine::kManifestAssetName), engine::AssetKind::kManifest, engine::BundleManifest::Encode(entries));
    auto manifest = m.Finish();
    WriteFile(dir / "AOS", manifest);
    engine::BundleDescription d;
    d.manifestName = "AOS";
    d.hash = engine::BundleHash::Of(manifest).ToString();
    // Stated sizes, not the real file lengths: 1572864 + 524288 = 2097152 bytes, which is shown as
    // 2.00 MB.
    d.bundleSizes = {{"scripts", 1572864}, {"atlas", 524288}};
    auto json = d.ToJson();
    WriteFile(dir / "BundleData.json", {json.begin(), json.end()});
  }

  // Runs frames until the condition holds. The short sleep gives the network threads time to work,
  // and the last check counts a condition that became true in the final frame.
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }

  BundleManager& Start(const std::string& base) {
    auto& m = BundleManager::Instance();
    m.Initialization(base, 5);
    return m;
  }
  // Description and manifest from the server; the first report.
  R ReadFromServer() {
    // Reports of an earlier run must go, or the wait below would end at once with an old result.
    results_.clear();
    auto& m = Start(server_->base() + "AOS/5");
    // This handler also receives the later reports for the bundles, which is how FetchAll finds
    // them in results_.
    m.ReqBundleDataFromServer("BundleData.json", [this](R r) { results_.push_back(r); });
    EXPECT_TRUE(RunUntil([&] { return !results_.empty(); }));
    return results_.empty() ? R::Error : results_.front();
  }
  // Fetches or loads every queued bundle through the download manager; the reports after the first.
  std::vector<R> FetchAll() {
    auto& m = BundleManager::Instance();
    // Counted before the requests, since the queues shrink as they are worked off. With one report
    // present and three bundles queued, four are expected.
    std::size_t expected = results_.size() + static_cast<std::size_t>(m.GetDownloadPacketCount() + m.GetLoadPacketCount());
    m.ReqBundleDownloadFromServer(nullptr);
    m.ReqBundleLoadFromServer(nullptr);
    // An error ends the wait early, as the remaining reports may then not come.
    RunUntil([&] {
      return results_.size() >= expected || (!results_.empty() && results_.back() == R::Error);
    });
    // Waits for the download line to go quiet as well, so that a packet still in flight does not
    // run on into the next step of the test.
    RunUntil([] { return !DownloadManager::Instance().downloading() && DownloadManager::Instance().queued() == 0; });
    // Skips the report of ReadFromServer, which must therefore have come first; results_ may not
    // be empty here.
    return {results_.begin() + 1, results_.end()};
  }

  std::unique_ptr<testing::ContentServer> server_;
  std::map<std::string, engine::BundleHash> hashes_;
  std::vector<R> results_;
};

TEST_F(BundleManagerTest, NothingCachedNeedsAllThenEveryBundleLoads) {
  std::vector<bool> line;
  // The listener refers to a local vector and is detached at the end of the test, before that
  // vector is gone.
  DownloadManager::Instance().SetOnConnected([&](bool busy) { line.push_back(busy); });
  EXPECT_EQ(ReadFromServer(), R::NeedToAll);
  auto& m = BundleManager::Instance();
  EXPECT_EQ(m.GetDownloadPacketCount(), 3);
  EXPECT_EQ(m.GetLoadPacketCount(), 0);
  EXPECT_EQ(m.GetDownloadSizeToString(), "2.00") << "the bundle without a size adds nothing";
  // The decimal sign follows the device language, so the same size is now written with a comma.
  engine::Device::info().systemLanguage = "German";
  EXPECT_EQ(m.GetDownloadSizeToString(), "2,00");
  EXPECT_EQ(fs::path(BundleManager::VersionFolder(5) / "AOS").filename(), "AOS");
  EXPECT_TRUE(fs::exists(BundleManager::VersionFolder(5) / "AOS")) << "the manifest's address is kept per version";

  // Measured in engine time: three bundles at 1.5 s each make 4.5 s.
  const double before = engine::Time::time();
  EXPECT_EQ(FetchAll(), std::vector<R>(3, R::ProceedToTheNext));
  EXPECT_GE(engine::Time::time() - before, 4.5) << "each bundle holds the line for 1.5 s";
  EXPECT_TRUE(m.HasBundle(kBUNDLE::Atlas));
  EXPECT_TRUE(m.HasBundle(kBUNDLE::BG));
  EXPECT_FALSE(m.HasBundle(kBUNDLE::CutScene));
  auto text = m.LoadBundleObject<engine::TextAsset>("scripts", std::string(kPrefix) + "Textures/scripts.txt");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "[{\"INDEX\":1}]");
  EXPECT_TRUE(BundleAssets::Current() == &m) << "the resource manager reaches assets through the manager";
  for (const auto& [name, hash] : hashes_) EXPECT_TRUE(engine::BundleCache::Shared().IsVersionCached(name, hash));
  // Description, manifest and three bundles: busy once per packet, idle after each packet that
  // empties the queue.
  ASSERT_FALSE(line.empty());
  EXPECT_TRUE(line.front());
  EXPECT_FALSE(line.back());
  DownloadManager::Instance().SetOnConnected(nullptr);
}

TEST_F(BundleManagerTest, CachedBundlesAreNotFetchedAgainAndAChangeFetchesOnlyItself) {
  ASSERT_EQ(ReadFromServer(), R::NeedToAll);
  ASSERT_EQ(FetchAll().size(), 3u);
  // From here on references to the old manager must not be used; the next Instance() call starts a
  // new one.
  BundleManager::Instance().DisposeObject();
  EXPECT_FALSE(BundleManager::HasInstance());

  // Remembers the requests so far, so that the second run can be shown to add none.
  const int bundleHits = server_->hits("/AOS/5/scripts") + server_->hits("/AOS/5/atlas") + server_->hits("/AOS/5/bg");
  // None means that nothing has to be downloaded; the three bundles wait in the load queue
  // instead.
  EXPECT_EQ(ReadFromServer(), R::None);
  EXPECT_EQ(BundleManager::Instance().GetLoadPacketCount(), 3);
  EXPECT_EQ(FetchAll(), std::vector<R>(3, R::ProceedToTheNext));
  EXPECT_EQ(server_->hits("/AOS/5/scripts") + server_->hits("/AOS/5/atlas") + server_->hits("/AOS/5/bg"), bundleHits)
      << "cached versions load without the network";
  BundleManager::Instance().DisposeObject();

  // Only the text of bg contains the argument, so scripts and atlas keep their hashes and stay
  // valid in the cache.
  WriteContent("second");
  EXPECT_EQ(ReadFromServer(), R::NeedToPart);
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 1);
  EXPECT_EQ(BundleManager::Instance().GetDownloadSize(), 0) << "bg has no size in the description";
  // Still three reports: one for the downloaded bg and two for the bundles loaded from the cache.
  EXPECT_EQ(FetchAll(), std::vector<R>(3, R::ProceedToTheNext));
  EXPECT_EQ(server_->hits("/AOS/5/bg"), 2);
  EXPECT_EQ(engine::BundleCache::Shared().CachedVersions("bg"), std::vector<engine::BundleHash>{hashes_["bg"]})
      << "the old version is removed before the new one is fetched";
}

TEST_F(BundleManagerTest, CorruptedCachedFileIsFetchedAgain) {
  ASSERT_EQ(ReadFromServer(), R::NeedToAll);
  ASSERT_EQ(FetchAll().size(), 3u);
  BundleManager::Instance().DisposeObject();
  auto cached = engine::BundleCache::Shared().PathOf("atlas", hashes_["atlas"]);
  // Half a file under the right name and hash: the next read has to notice the damage and queue
  // atlas for download again.
  fs::resize_file(cached, fs::file_size(cached) / 2);

  EXPECT_EQ(ReadFromServer(), R::NeedToPart);
  EXPECT_EQ(BundleManager::Instance().GetDownloadPacketCount(), 1);
  EXPECT_EQ(FetchAll(), std::vector<R>(3, R::ProceedToTheNext));
  EXPECT_EQ(server_->hits("/AOS/5/atlas"), 2);
  EXPECT_TRUE(BundleManager::Instance().HasBundle(kBUNDLE::Atlas));
}

TEST_F(BundleManagerTest, FailedBundleReportsOnceAndLosesItsCachedVersions) {
  // An older atlas with another hash. It does not count as cached for this manifest, so the answer
  // is still NeedToAll, and it must disappear when the new one fails.
  auto old = OneText("old.txt", "an older atlas");
  std::string error;
  ASSERT_TRUE(engine::BundleCache::Shared().Store("atlas", engine::BundleHash::Of(old), old, error));
  server_->FailPath("/AOS/5/atlas");
  ASSERT_EQ(ReadFromServer(), R::NeedToAll);
  engine::ResetLogCounts();
  auto reports = FetchAll();
  EXPECT_EQ(std::count(reports.begin(), reports.end(), R::Error), 1);
  EXPECT_NE(engine::LastLogMessage().find("atlas"), std::string::npos) << engine::LastLogMessage();
  EXPECT_TRUE(engine::BundleCache::Shared().CachedVersions("atlas").empty());
  EXPECT_FALSE(BundleManager::Instance().HasBundle(kBUNDLE::Atlas));

  // The player's retry starts afresh and is not disturbed by the failed run.
  BundleManager::Instance().DisposeObject();
  // A new server has an empty list of failing paths, so atlas is served again from the same
  // folder.
  server_ = std::make_unique<testing::ContentServer>(tempDir() / "server");
  // A partial need shows that the failed run had already cached at least one bundle.
  EXPECT_EQ(ReadFromServer(), R::NeedToPart);
  EXPECT_EQ(FetchAll(), std::vector<R>(3, R::ProceedToTheNext));
}

TEST_F(BundleManagerTest, UnreadableDescriptionOrMissingManifestIsAnError) {
  // Two characters that are not valid JSON; the server delivers them without an error, so the
  // failure comes from reading them.
  WriteFile(tempDir() / "server/AOS/5/BundleData.json", {'{', 'x'});
  EXPECT_EQ(ReadFromServer(), R::Error);
  BundleManager::Instance().DisposeObject();
  WriteContent("first");
  server_->FailPath("/AOS/5/AOS");
  EXPECT_EQ(ReadFromServer(), R::Error);
}

TEST_F(BundleManagerTest, BuiltInCopyLoadsWithoutAServer) {
  // The folder the server used becomes the built-in copy. With the server gone and an empty base
  // address, the bundles can only come from that folder.
  engine::Folders::SetBuiltinFiles(tempDir() / "server" / "AOS" / "5");
  server_.reset();
  auto& m = Start("");
  std::vector<R> got;
  m.ReqBundleDataFromLocal("BundleData.json", [&](R r) { got.push_back(r); });
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  ASSERT_EQ(got.front(), R::NeedToAll);
  std::vector<float> progress;
  m.ReqBundleDownloadFromLocal([&](float p) { progress.push_back(p); });
  // Four reports: the one for the description and manifest, then one for each of the three
  // bundles.
  ASSERT_TRUE(RunUntil([&] { return got.size() == 4; }));
  EXPECT_EQ(std::vector<R>(got.begin() + 1, got.end()), std::vector<R>(3, R::ProceedToTheNext));
  EXPECT_FALSE(progress.empty());
  EXPECT_TRUE(m.HasBundle(kBUNDLE::Scripts));
  EXPECT_TRUE(engine::BundleCache::Shared().IsVersionCached("scripts", hashes_["scripts"]));

  // The reference m ends here, which is why the lines below ask for Instance() again.
  m.DisposeObject();
  got.clear();
  BundleManager::Instance().Initialization("", 5);
  BundleManager::Instance().ReqBundleDataFromLocal("BundleData.json", [&](R r) { got.push_back(r); });
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got.front(), R::None) << "the built-in copy is in the cache now";
  got.clear();
  BundleManager::Instance().ReqBundleDataFromLocal("missing.json", [&](R r) { got.push_back(r); });
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got.front(), R::Error);
}

TEST_F(BundleManagerTest, ClearCacheDeletesOnlyThatVersionsFolder) {
  fs::create_directories(BundleManager::VersionFolder(5));
  fs::create_directories(BundleManager::VersionFolder(4));
  // The base address gets a closing slash, so "x" reads back as "x/", while an empty one stays
  // empty.
  auto& m = Start("x");
  // Versions 0 and 7 have no folder here; clearing them must leave version 5 alone.
  m.ClearCache(0);
  m.ClearCache(7);
  m.ClearCache(4);
  EXPECT_TRUE(fs::exists(BundleManager::VersionFolder(5)));
  EXPECT_FALSE(fs::exists(BundleManager::VersionFolder(4)));
  EXPECT_EQ(m.uri(), "x/");
  m.Initialization("", 5);
  EXPECT_EQ(m.uri(), "");
}

}  // namespace
}  // namespace Vantor::Bundle
