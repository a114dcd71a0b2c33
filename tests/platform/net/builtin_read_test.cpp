/*
 * Checks that built-in files read the same from a local folder as from an HTTP host. The fixture
 * writes two files and serves their folder from a local server on its own thread; Folders decides
 * which way a BuiltinRead goes, and Finish runs frames until the answer is in. Refused names, a
 * dropped read and a host that does not answer are covered too.
 */
#include "platform/net/builtin_read.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/storage/folders.h"
#include "platform/storage/resources.h"
#include "tests/support/engine_test.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The built-in files in a folder, and the same files on a host that serves that folder.
class BuiltinReadTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    folder_ = tempDir() / "builtin";
    fs::create_directories(folder_ / "sub");
    std::ofstream(folder_ / "BundleData.json", std::ios::binary) << "{\"HASH\":\"00\"}";
    // The explicit length keeps the zero byte and the "b"; a plain literal would end at the zero.
    std::ofstream(folder_ / "sub" / "a.bin", std::ios::binary) << std::string("a\0b", 3);
    server_.set_mount_point("/AOS/4", folder_.string());
    // One request per connection, so stopping never waits for an idle kept-alive one.
    server_.set_keep_alive_max_count(1);
    // The port is known before the thread starts, so Host() does not depend on how far the server
    // has come.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    // The thread sits in listen_after_bind until the server stops, so stop has to come before
    // join.
    server_.stop();
    thread_.join();
    EngineTest::TearDown();
  }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/AOS/4"; }

  // Frames until the read is done or five seconds of real time pass.
  bool Finish(const BuiltinRead& read) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!read.done() && std::chrono::steady_clock::now() < until) {
      // An answer from the host is handed over during a frame, so sleeping alone would not finish
      // the read.
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return read.done();
  }

  fs::path folder_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(BuiltinReadTest, TheFolderAndTheHostGiveTheSameFiles) {
  for (const bool fetched : {false, true}) {
    SCOPED_TRACE(fetched ? "from the host" : "from the folder");
    // The folder is set in both passes; the host setting alone moves the reads over to HTTP.
    Folders::SetBuiltinFiles(folder_);
    Folders::SetBuiltinHost(fetched ? Host() : "");
    EXPECT_EQ(BuiltinFiles::Fetched(), fetched);
    {
      BuiltinRead read("BundleData.json");
      EXPECT_EQ(read.address(),
                fetched ? Host() + "/BundleData.json" : "file://" + folder_.string() + "/BundleData.json");
      ASSERT_TRUE(Finish(read));
      EXPECT_EQ(read.bytes(), std::optional<std::string>("{\"HASH\":\"00\"}"));
      EXPECT_EQ(read.error(), "");
    }
    {
      BuiltinRead read("sub/a.bin");
      ASSERT_TRUE(Finish(read));
      EXPECT_EQ(read.bytes(), std::optional<std::string>(std::string("a\0b", 3)));
    }
    {
      BuiltinRead read("Missing.json");
      ASSERT_TRUE(Finish(read));
      EXPECT_EQ(read.bytes(), std::nullopt);
      // A missing file ends the read like any other: done, without bytes and with a message.
      EXPECT_NE(read.error(), "");
    }
    for (const char* unsafe : {"../secret", "/etc/passwd", "sub//a.bin"}) {
      BuiltinRead read(unsafe);
      // Done without a single frame, so these names are refused at once. "sub//a.bin" is refused
      // although a plain file system would find sub/a.bin.
      EXPECT_TRUE(read.done()) << unsafe;
      EXPECT_EQ(read.bytes(), std::nullopt) << unsafe;
      EXPECT_NE(read.error(), "") << unsafe;
    }
  }
}

TEST_F(BuiltinReadTest, AReadDroppedBeforeItsAnswerLeavesNothingBehind) {
  Folders::SetBuiltinHost(Host());
  { BuiltinRead read("BundleData.json"); }
  // The read above is gone before any frame has run. This one asks for the same file, and its
  // frames give a stray answer the chance to arrive.
  BuiltinRead later("BundleData.json");
  ASSERT_TRUE(Finish(later));
  EXPECT_TRUE(later.bytes());
  Frames(3);  // the dropped answer, had it come, would have run by now
}

TEST_F(BuiltinReadTest, AHostThatDoesNotAnswerIsAnError) {
  // The ending slash, which Host() does not have, must not keep the read from finishing with an
  // error.
  Folders::SetBuiltinHost("http://127.0.0.1:9/AOS/4/");
  BuiltinRead read("BundleData.json");
  ASSERT_TRUE(Finish(read));
  EXPECT_EQ(read.bytes(), std::nullopt);
  EXPECT_NE(read.error(), "");
}

}  // namespace
}  // namespace engine
