#include "server/web_host.h"

#include <fstream>

#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace backend::testing {
namespace {

class WebHostTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    web_ = dir() / "web";
    std::filesystem::create_directories(web_ / "sub");
    std::ofstream(web_ / "index.html") << "<!doctype html><title>page</title>";
    std::ofstream(web_ / "game.js") << "plain js";
    std::ofstream(web_ / "game.wasm", std::ios::binary) << std::string("\0asm", 4);
    std::ofstream(web_ / "game.wasm.gz", std::ios::binary) << "gzipped bytes";
    std::ofstream(web_ / "sub" / "a.json") << "{}";
    config_.web = web_;
    StartService();
  }

  RawAnswer Raw(const std::string& target, const std::string& headers = {}) {
    RawConnection c(service().port());
    EXPECT_TRUE(c.ok());
    c.Send("GET " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "Connection: close\r\n\r\n");
    return c.Read();
  }

  std::filesystem::path web_;
};

TEST_F(WebHostTest, ServesTheBuildWithTheTypesABrowserNeeds) {
  const struct {
    std::string path, type, body;
  } cases[] = {
      {"/play/", "text/html; charset=utf-8", "<!doctype html><title>page</title>"},
      {"/play/index.html", "text/html; charset=utf-8", "<!doctype html><title>page</title>"},
      {"/play/game.js", "text/javascript; charset=utf-8", "plain js"},
      {"/play/game.wasm", "application/wasm", std::string("\0asm", 4)},
      {"/play/sub/a.json", "application/json", "{}"},
  };
  for (const auto& c : cases) {
    auto res = http().Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(res->body, c.body) << c.path;
  }
  auto res = http().Get("/play");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 308);
  EXPECT_EQ(res->get_header_value("Location"), "/play/");
  // Only the prefix itself belongs to the host.
  res = http().Get("/playground");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  res = http().Get("/play/missing.js");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST_F(WebHostTest, SendsTheGzipCopyOnlyToABrowserThatTakesIt) {
  const struct {
    std::string accept;
    bool gzip;
  } cases[] = {
      {"", false},
      {"Accept-Encoding: gzip, deflate, br\r\n", true},
      {"Accept-Encoding: br, gzip;q=0.5\r\n", true},
      {"Accept-Encoding: gzip;q=0\r\n", false},
      {"Accept-Encoding: identity\r\n", false},
      {"Accept-Encoding: *\r\n", true},
  };
  for (const auto& c : cases) {
    const RawAnswer a = Raw("/play/game.wasm", c.accept);
    EXPECT_EQ(a.status, 200) << c.accept;
    EXPECT_EQ(a.body, c.gzip ? "gzipped bytes" : std::string("\0asm", 4)) << c.accept;
    EXPECT_EQ(a.headers.contains("content-encoding"), c.gzip) << c.accept;
    EXPECT_EQ(a.headers.count("content-type") ? a.headers.at("content-type") : "", "application/wasm");
  }
  // A file without a copy goes as it is.
  EXPECT_EQ(Raw("/play/game.js", "Accept-Encoding: gzip\r\n").body, "plain js");
}

TEST_F(WebHostTest, AFileTheBrowserHoldsIsNotSentAgainUntilItChanges) {
  const RawAnswer plain = Raw("/play/game.wasm");
  const RawAnswer gzipped = Raw("/play/game.wasm", "Accept-Encoding: gzip\r\n");
  ASSERT_TRUE(plain.headers.contains("etag"));
  ASSERT_TRUE(gzipped.headers.contains("etag"));
  const std::string tag = plain.headers.at("etag");
  EXPECT_NE(gzipped.headers.at("etag"), tag) << "the gzip copy is another file";
  const struct {
    std::string headers;
    int status;
  } cases[] = {
      {"If-None-Match: " + tag + "\r\n", 304},
      {"If-None-Match: \"other\", W/" + tag + "\r\n", 304},
      {"If-None-Match: *\r\n", 304},
      {"If-None-Match: \"other\"\r\n", 200},
      {"If-None-Match: " + gzipped.headers.at("etag") + "\r\n", 200},
      {"Accept-Encoding: gzip\r\nIf-None-Match: " + gzipped.headers.at("etag") + "\r\n", 304},
  };
  for (const auto& c : cases) {
    const RawAnswer a = Raw("/play/game.wasm", c.headers);
    EXPECT_EQ(a.status, c.status) << c.headers;
    EXPECT_EQ(a.body.empty(), c.status == 304) << c.headers;
    EXPECT_FALSE(c.status == 304 && a.headers.contains("content-encoding")) << c.headers;
  }
  // A new build of the file is a new version.
  std::ofstream(web_ / "game.wasm", std::ios::binary) << std::string("\0asm new", 8);
  const RawAnswer changed = Raw("/play/game.wasm", "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, std::string("\0asm new", 8));
}

TEST_F(WebHostTest, NothingOutsideTheWebFolderIsReachable) {
  std::filesystem::create_symlink(dir() / "secret.txt", web_ / "link");
  for (const std::string target : {"/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/link",
                                   "/play/sub/..%2f..%2fsecret.txt", "/play/%5c..%5csecret.txt"}) {
    const RawAnswer a = Raw(target);
    EXPECT_TRUE(a.status == 403 || a.status == 404) << target << " " << a.status;
    EXPECT_EQ(a.body.find("outside"), std::string::npos) << target;
  }
}

TEST_F(WebHostTest, ThePageLearnsTheProjectItCalls) {
  auto res = http().Get("/play/backend.json");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  const auto j = nlohmann::json::parse(res->body);
  EXPECT_EQ(j.at("api_key"), service().apiKey());
  EXPECT_EQ(j.at("project"), config_.project);
  EXPECT_EQ(j.at("region"), config_.region);
  EXPECT_EQ(j.at("builtin_version"), 3) << "the newest of the hosted versions";
  // The shared key of the test accounts is not handed to every browser.
  EXPECT_EQ(j.size(), 4U) << res->body;
}

TEST_F(WebHostTest, ThePagesBuiltInFilesFollowTheHostedVersions) {
  const auto version = [this] {
    auto res = http().Get("/play/backend.json");
    EXPECT_TRUE(res);
    if (!res) return -1;
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store")
        << "a new version is seen at the next start";
    return nlohmann::json::parse(res->body).at("builtin_version").get<int>();
  };
  EXPECT_EQ(version(), 3);
  // A version published while the server runs is the next page's.
  for (const char* name : {"12", "9", "notes"})
    std::filesystem::create_directories(config_.content / "AOS" / name);
  EXPECT_EQ(version(), 12);
  config_.content.clear();
  StartService();
  EXPECT_EQ(version(), 0) << "no content is hosted";
}

TEST_F(WebHostTest, WithoutAWebFolderThereIsNoPlayPage) {
  config_.web.clear();
  StartService();
  auto res = http().Get("/play/");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

TEST(WebFolder, TheDefaultIsTheWebFolderBesideTheProgram) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vt-web-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  EXPECT_EQ(DefaultWebFolder(dir / "veridane-server"), std::filesystem::path());
  std::filesystem::create_directories(dir / "web");
  EXPECT_EQ(DefaultWebFolder(dir / "veridane-server"), std::filesystem::canonical(dir / "web"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace backend::testing
