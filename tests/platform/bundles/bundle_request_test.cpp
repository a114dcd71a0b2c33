/*
 * Runs bundle requests against a real cache in a temporary folder and a server worked by hand. A
 * request made by FromServer leaves its callbacks in the fake server's queue, the test answers or
 * fails the oldest one, and Wait polls until the request says it is done. The tests then compare
 * the bundle, the error and what the cache holds under the name and hash.
 */
#include "platform/bundles/bundle_request.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <thread>

#include "tests/platform/bundles/bundle_test_util.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

// A content server stand-in: answers each GET when the test says so.
struct FakeServer {
  struct Pending {
    std::string url;
    std::function<void(std::uint64_t, std::uint64_t)> progress;
    std::function<void(FetchResult)> done;
  };
  std::vector<Pending> pending;
  BundleFetch fetch() {
    // The returned function holds a pointer to this server, so the server has to outlive any
    // request that may still call it.
    return [this](const std::string& url, auto progress, auto done) {
      pending.push_back({url, std::move(progress), std::move(done)});
    };
  }
  void Answer(const std::vector<std::uint8_t>& body) {
    // The entry leaves the queue before its callbacks run, so a callback that starts another fetch
    // can add to the queue without disturbing this one.
    auto p = std::move(pending.front());
    pending.erase(pending.begin());
    // Reports half the body at most, so the progress of 1.0 expected after a load has to come from
    // the request itself.
    p.progress(body.size() / 2, body.size());
    p.done({true, "", std::string(body.begin(), body.end())});
  }
  void Fail(const std::string& why) {
    auto p = std::move(pending.front());
    pending.erase(pending.begin());
    p.done({false, why, ""});
  }
};

class BundleRequestTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    file_ = testing::TextBundle({{"Scripts/VALUE.json", "[]"}});
    hash_ = BundleHash::Of(file_);
    cache_ = std::make_unique<BundleCache>(tempDir() / "bundles");
  }
  static void Wait(const BundleRequest& r) {
    // Gives up after 1000 sleeps of 2 ms, at least two seconds. No frames are run here, so a
    // request must finish without the frame loop.
    for (int i = 0; i < 1000 && !r.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(r.isDone());
  }
  std::vector<std::uint8_t> file_;
  BundleHash hash_;
  std::unique_ptr<BundleCache> cache_;
  FakeServer server_;
};

TEST_F(BundleRequestTest, UncachedVersionIsFetchedKeptAndLoaded) {
  auto r = BundleRequest::FromServer(*cache_, server_.fetch(), "http://127.0.0.1/AOS/1/scripts", "scripts", hash_);
  // The fetch has to be started inside FromServer; the assertion also guards the index on the next
  // line.
  ASSERT_EQ(server_.pending.size(), 1u);
  EXPECT_EQ(server_.pending[0].url, "http://127.0.0.1/AOS/1/scripts");
  EXPECT_FALSE(r->isDone());
  server_.Answer(file_);
  Wait(*r);
  ASSERT_TRUE(r->bundle()) << r->error();
  EXPECT_TRUE(r->error().empty());
  EXPECT_TRUE(r->usedNetwork());
  EXPECT_EQ(r->progress(), 1.0F);
  EXPECT_TRUE(cache_->IsVersionCached("scripts", hash_));
}

TEST_F(BundleRequestTest, CachedVersionNeedsNoNetwork) {
  std::string error;
  ASSERT_TRUE(cache_->Store("scripts", hash_, file_, error));
  auto r = BundleRequest::FromServer(*cache_, server_.fetch(), "http://127.0.0.1/AOS/1/scripts", "scripts", hash_);
  Wait(*r);
  EXPECT_TRUE(server_.pending.empty());
  EXPECT_FALSE(r->usedNetwork());
  ASSERT_TRUE(r->bundle());
  EXPECT_TRUE(r->bundle()->Load<TextAsset>("Scripts/VALUE.json"));
}

TEST_F(BundleRequestTest, FailuresReportTheirCauseAndCacheNothing) {
  struct Case {
    const char* what;
    std::uint32_t crc;
    std::function<void(FakeServer&)> answer;
    const char* expected;
  };
  auto damaged = file_;
  // One flipped bit keeps the length the same, so the hash is what tells the two files apart.
  damaged[30] ^= 1;
  const auto good = file_;
  const std::vector<Case> cases = {
      {"transport failure", 0, [](FakeServer& s) { s.Fail("connection refused"); }, "connection refused"},
      {"bytes that do not match the hash", 0, [damaged](FakeServer& s) { s.Answer(damaged); }, "hash"},
      {"wrong CRC", 12345, [good](FakeServer& s) { s.Answer(good); }, "CRC"},
  };
  // The cases share one cache and one key. If a failed case stored its file, the next request
  // would find it there and not ask the server.
  for (const auto& c : cases) {
    auto r = BundleRequest::FromServer(*cache_, server_.fetch(), "http://127.0.0.1/x", "scripts", hash_, c.crc);
    c.answer(server_);
    Wait(*r);
    EXPECT_FALSE(r->bundle()) << c.what;
    EXPECT_NE(r->error().find(c.expected), std::string::npos) << c.what << ": " << r->error();
    EXPECT_FALSE(cache_->IsVersionCached("scripts", hash_)) << c.what;
  }
  // crc32 with Z_NULL gives the starting value, which the outer call carries through the whole
  // file. This last request uses the same key as the failures above, so they must not stand in its
  // way.
  auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), file_.data(), static_cast<uInt>(file_.size())));
  auto r = BundleRequest::FromServer(*cache_, server_.fetch(), "http://127.0.0.1/x", "scripts", hash_, crc);
  server_.Answer(file_);
  Wait(*r);
  EXPECT_TRUE(r->bundle()) << "the right CRC passes";
}

TEST_F(BundleRequestTest, AnswerAfterTheRequestIsGoneIsIgnored) {
  // The request is dropped at once, but its callbacks stay in the fake server and Answer still
  // runs them.
  BundleRequest::FromServer(*cache_, server_.fetch(), "http://127.0.0.1/x", "scripts", hash_).reset();
  server_.Answer(file_);
  EXPECT_FALSE(cache_->IsVersionCached("scripts", hash_));
}

TEST_F(BundleRequestTest, BuiltInFileIsKeptUnderItsKey) {
  auto path = tempDir() / "scripts";
  // The unnamed stream closes at the end of this statement, so the file is complete before
  // FromFile reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file_.data()),
                                              static_cast<std::streamsize>(file_.size()));
  auto r = BundleRequest::FromFile(*cache_, path, "scripts", hash_);
  Wait(*r);
  ASSERT_TRUE(r->bundle()) << r->error();
  EXPECT_TRUE(cache_->IsVersionCached("scripts", hash_));
  auto missing = BundleRequest::FromFile(*cache_, tempDir() / "nothing", "atlas", hash_);
  Wait(*missing);
  EXPECT_FALSE(missing->bundle());
  EXPECT_FALSE(missing->error().empty());
}

}  // namespace
}  // namespace engine
