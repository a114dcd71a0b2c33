/*
 * Exercises the on-disk bundle cache: storing, downloading in pieces, checking, loading and
 * clearing versions. A version is keyed by a bundle name and the hash of its bytes, and the tests
 * damage or plant files behind the cache's back to see that mismatching bytes are refused or
 * dropped. Much of the proof is in the folder itself, so the tests look at which files remain as
 * well as at the returned values.
 */
#include "platform/bundles/bundle_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/log/log.h"
#include "platform/storage/folders.h"
#include "tests/platform/bundles/bundle_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a new cache under the temporary folder and one bundle whose hash_ matches file_.
// Tests cut file_ at fixed places up to byte 100, so it must stay longer than that.
class BundleCacheTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    file_ =
        testing::TextBundle({{"Scripts/VALUE.json", "[]"}, {"Scripts/SHOP.json", std::string(3000, 's')}});
    hash_ = BundleHash::Of(file_);
    cache_ = std::make_unique<BundleCache>(tempDir() / "bundles");
  }
  // Lists bare file names at any depth. A folder that cannot be opened gives an empty list instead
  // of an exception, so an empty result means no file was found, not that the folder exists.
  std::vector<std::string> FilesUnder(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& f : fs::recursive_directory_iterator(dir, ec)) {
      if (f.is_regular_file()) out.push_back(f.path().filename().string());
    }
    return out;
  }
  // Replaces the contents directly, past the cache's own checks. The unnamed stream closes at the
  // end of the statement, so the new bytes are in place when this returns.
  void Rewrite(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::vector<std::uint8_t> file_;
  BundleHash hash_;
  std::unique_ptr<BundleCache> cache_;
};

TEST_F(BundleCacheTest, StoredVersionIsCachedAndLoads) {
  EXPECT_TRUE(cache_->ready());
  EXPECT_FALSE(cache_->IsVersionCached("scripts", hash_));
  std::string error;
  ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error)) << error;
  EXPECT_TRUE(cache_->IsVersionCached("scripts", hash_));
  // Another hash under the same name and the same hash under another name both miss: the key is
  // the pair.
  EXPECT_FALSE(cache_->IsVersionCached("scripts", BundleHash::Of(testing::Bytes("other"))));
  EXPECT_FALSE(cache_->IsVersionCached("atlas", hash_));
  EXPECT_EQ(cache_->CachedVersions("scripts"), std::vector<BundleHash>{hash_});

  auto b = cache_->Load("scripts", hash_, error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->name(), "scripts");
  EXPECT_EQ(b->Load<TextAsset>("Scripts/VALUE.json")->text, "[]");
}

TEST_F(BundleCacheTest, BytesThatDoNotMatchTheHashAreNeverKept) {
  auto wrong = file_;
  // Flips one bit and keeps the length, so a size check alone would not notice.
  wrong[wrong.size() / 2] ^= 0x10;
  std::string error;
  EXPECT_FALSE(cache_->Store("scripts", hash_, wrong, error));
  EXPECT_NE(error.find("hash"), std::string::npos);
  EXPECT_FALSE(cache_->IsVersionCached("scripts", hash_));
  // No temporary file may stay behind either.
  EXPECT_TRUE(FilesUnder(cache_->root()).empty());
}

TEST_F(BundleCacheTest, InterruptedDownloadLeavesNoFile) {
  std::string error;
  {
    auto d = cache_->BeginDownload("scripts", hash_, error);
    ASSERT_TRUE(d) << error;
    ASSERT_TRUE(d->Append(std::span(file_).first(100)));
    EXPECT_EQ(FilesUnder(cache_->root()).size(), 1u) << "the temporary file exists while writing";
  }  // dropped before Commit, as when the transfer fails
  EXPECT_TRUE(FilesUnder(cache_->root()).empty());
  EXPECT_FALSE(cache_->IsVersionCached("scripts", hash_));

  auto d = cache_->BeginDownload("scripts", hash_, error);
  ASSERT_TRUE(d->Append(std::span(file_).first(100)));
  // The hash covers the whole file, so the first 100 bytes cannot match it.
  EXPECT_FALSE(d->Commit(error)) << "a short download fails its hash";
  EXPECT_TRUE(FilesUnder(cache_->root()).empty());

  auto whole = cache_->BeginDownload("scripts", hash_, error);
  // Uneven pieces show that the hash runs on across appends.
  ASSERT_TRUE(whole->Append(std::span(file_).first(10)));
  ASSERT_TRUE(whole->Append(std::span(file_).subspan(10)));
  ASSERT_TRUE(whole->Commit(error)) << error;
  EXPECT_TRUE(cache_->IsVersionCached("scripts", hash_));
}

TEST_F(BundleCacheTest, LeftoverTemporaryFilesAreSweptOnOpen) {
  fs::create_directories(cache_->root() / "atlas");
  Rewrite(cache_->root() / "atlas" / "0123.99-1.part", {1, 2, 3});
  // Opening a second cache on the same root is the only step between planting the file and
  // looking, so the sweep belongs to construction.
  BundleCache reopened(cache_->root());
  EXPECT_TRUE(FilesUnder(reopened.root()).empty());
}

TEST_F(BundleCacheTest, DamagedCachedFileIsDroppedAndReported) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> contents;
  };
  auto changed = file_;
  // One flipped bit with the size unchanged, unlike the truncated and empty cases.
  changed[40] ^= 1;
  const std::vector<Case> cases = {
      {"truncated", std::vector<std::uint8_t>(file_.begin(), file_.begin() + 50)},
      {"changed", changed},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    std::string error;
    // Stored anew in each round, because the round before ended with the file deleted.
    ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error)) << error;
    ASSERT_TRUE(cache_->IsVersionCached("scripts", hash_));
    Rewrite(cache_->PathOf("scripts", hash_), c.contents);
    ResetLogCounts();
    // The question does more than look up a name: on damage it warns once and deletes the file.
    EXPECT_FALSE(cache_->IsVersionCached("scripts", hash_)) << c.what;
    EXPECT_EQ(LogWarningCount(), 1) << c.what;
    EXPECT_FALSE(fs::exists(cache_->PathOf("scripts", hash_))) << c.what;
  }
  // Found by Load as well as by the question.
  std::string error;
  ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error));
  // The truncated contents, this time with no question asked before the load.
  Rewrite(cache_->PathOf("scripts", hash_), cases[0].contents);
  EXPECT_FALSE(cache_->Load("scripts", hash_, error));
  EXPECT_NE(error.find("removed"), std::string::npos);
  EXPECT_FALSE(fs::exists(cache_->PathOf("scripts", hash_)));
}

TEST_F(BundleCacheTest, OneHashingServesTheQuestionAndTheLoadAfterIt) {
  std::string error;
  ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error)) << error;
  const auto path = cache_->PathOf("scripts", hash_);
  // Damage that keeps the size and the time: only hashing the file, or an asset's CRC, finds it.
  auto damaged = file_;
  damaged[damaged.size() - 10] ^= 0x20;  // inside the payloads
  const auto sneak = [&] {
    // The time is read before the rewrite and put back after it; with one bit flipped the size is
    // the same too, so neither gives the damage away.
    const auto time = fs::last_write_time(path);
    Rewrite(path, damaged);
    fs::last_write_time(path, time);
  };
  // This question hashes the file, and the load after it relies on that result.
  ASSERT_TRUE(cache_->IsVersionCached("scripts", hash_));
  auto first = cache_->Load("scripts", hash_, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->Load<TextAsset>("Scripts/VALUE.json")->text, "[]");

  // The check was used up by that load: the next load hashes again and drops the file.
  sneak();
  // No question came before this load, so it has to hash for itself and finds the flipped bit.
  EXPECT_FALSE(cache_->Load("scripts", hash_, error));
  EXPECT_FALSE(fs::exists(path));

  // Damage between a check and its load still fails the asset's own CRC.
  ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error)) << error;
  ASSERT_TRUE(cache_->IsVersionCached("scripts", hash_));
  sneak();
  ResetLogCounts();
  // Opens despite the damage, because the check made just before sneak() still counts for one
  // load.
  auto opened = cache_->Load("scripts", hash_, error);
  ASSERT_TRUE(opened) << error;
  // Either asset may hold the flipped byte, so one failed load is enough.
  EXPECT_TRUE(!opened->Load<TextAsset>("Scripts/SHOP.json") ||
              !opened->Load<TextAsset>("Scripts/VALUE.json"));
  EXPECT_GE(LogWarningCount() + LogErrorCount(), 1);
}

TEST_F(BundleCacheTest, ClearingANameRemovesEveryVersionOfItOnly) {
  // The same older bytes go under both names, so "atlas" shares a hash with one "scripts" version
  // and clearing must go by name, not by hash.
  auto older = testing::TextBundle({{"Scripts/VALUE.json", "[1]"}});
  std::string error;
  ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error));
  ASSERT_TRUE(cache_->Store("scripts", BundleHash::Of(older), older, error));
  ASSERT_TRUE(cache_->Store("atlas", BundleHash::Of(older), older, error));
  EXPECT_EQ(cache_->CachedVersions("scripts").size(), 2u);
  EXPECT_TRUE(cache_->ClearAllCachedVersions("scripts"));
  EXPECT_TRUE(cache_->CachedVersions("scripts").empty());
  EXPECT_FALSE(cache_->IsVersionCached("scripts", hash_));
  EXPECT_TRUE(cache_->IsVersionCached("atlas", BundleHash::Of(older)));
  // Having nothing to clear counts as success.
  EXPECT_TRUE(cache_->ClearAllCachedVersions("never-cached"));
}

TEST_F(BundleCacheTest, NamesThatLeaveTheCacheFolderAreRefused) {
  std::string error;
  EXPECT_FALSE(cache_->Store("../outside", hash_, file_, error));
  EXPECT_FALSE(cache_->BeginDownload("a/b", hash_, error));
  EXPECT_FALSE(cache_->ClearAllCachedVersions(".."));
  // Had ".." been followed, the folder above would have been cleared and the root lost with it.
  EXPECT_TRUE(fs::exists(cache_->root()));
  EXPECT_FALSE(fs::exists(cache_->root().parent_path() / "outside"));
}

TEST_F(BundleCacheTest, BuiltInCopyIsCheckedAndKeptUnderItsKey) {
  fs::create_directories(tempDir() / "builtin");
  auto builtin = tempDir() / "builtin" / "scripts";
  Rewrite(builtin, file_);
  std::string error;
  auto b = cache_->LoadFromFile(builtin, "scripts", hash_, error);
  ASSERT_TRUE(b) << error;
  EXPECT_TRUE(cache_->IsVersionCached("scripts", hash_));
  // With the source file gone, the next load can only be served from the cache.
  fs::remove(builtin);
  EXPECT_TRUE(cache_->LoadFromFile(builtin, "scripts", hash_, error)) << "served from the cache afterwards";

  auto other = BundleHash::Of(testing::Bytes("another version"));
  // Puts the source back, so the refusal below comes from the hash and not from a missing file.
  Rewrite(builtin, file_);
  EXPECT_FALSE(cache_->LoadFromFile(builtin, "scripts", other, error)) << "the copy is not that version";
  EXPECT_FALSE(cache_->IsVersionCached("scripts", other));
  EXPECT_FALSE(cache_->LoadFromFile(tempDir() / "builtin" / "missing", "missing", hash_, error));
}

TEST_F(BundleCacheTest, AsyncLoadFinishesOnAWorker) {
  std::string error;
  ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error));
  auto good = cache_->LoadAsync("scripts", hash_);
  auto bad = cache_->LoadAsync("scripts", BundleHash::Of(testing::Bytes("nope")));
  // Polls for about one second at most (500 times 2 ms) and stops as soon as both loads are done.
  for (int i = 0; i < 500 && !(good->done() && bad->done()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Stops the test on a timeout, so results are read only from finished loads.
  ASSERT_TRUE(good->done() && bad->done());
  ASSERT_TRUE(good->bundle());
  EXPECT_TRUE(good->error().empty());
  EXPECT_FALSE(bad->bundle());
  EXPECT_FALSE(bad->error().empty());
}

TEST_F(BundleCacheTest, SharedCacheFollowsTheCacheFolder) {
  auto& shared = BundleCache::Shared();
  EXPECT_EQ(shared.root(), Folders::cache() / "bundles");
  Folders::SetCache(tempDir() / "elsewhere");
  // Calls Shared() again instead of using the earlier reference, since the call is what has to
  // notice the moved folder.
  EXPECT_EQ(BundleCache::Shared().root(), tempDir() / "elsewhere" / "bundles");
}

}  // namespace
}  // namespace engine
