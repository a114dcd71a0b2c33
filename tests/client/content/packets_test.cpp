/*
 * Puts packets into PacketManager and DownloadManager and checks their order, their HTTP method,
 * the busy and idle reports, and that a failed packet does not hold up the next. AddPacket only
 * needs to be called; the packets then run one at a time as frames pass. Handlers write into local
 * variables of the test, so each test runs frames until its packets have answered.
 */
#include <gtest/gtest.h>

#include <thread>

#include "client/content/download_manager.h"
#include "client/content/packet_manager.h"
#include "tests/client/content/content_server.h"
#include "tests/support/engine_test.h"

namespace Vantor {
namespace {

namespace fs = std::filesystem;

class PacketsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The files come before the server and the first request, so a.txt and b.txt are there to be
    // served.
    fs::create_directories(tempDir() / "www");
    std::ofstream(tempDir() / "www" / "a.txt") << "alpha";
    std::ofstream(tempDir() / "www" / "b.txt") << "beta";
    server_ = std::make_unique<testing::ContentServer>(tempDir() / "www");
  }
  void TearDown() override {
    server_.reset();
    EngineTest::TearDown();
  }
  // The same stop condition is evaluated once more after the last frame, so running out of frames
  // returns false only if it still does not hold.
  bool RunUntil(const std::function<bool()>& done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  // An address on loopback where nothing listens.
  static std::string Unreachable() { return "http://127.0.0.1:9/nothing"; }

  std::unique_ptr<testing::ContentServer> server_;
};

TEST_F(PacketsTest, PacketsRunOneAfterAnotherAndTheLineReportsBusyAndIdle) {
  std::vector<std::string> events;
  // The returned number identifies the listener; it is removed at the end because it refers to the
  // local list of events.
  int listener = Fablemint::PacketManager::AddOnConnect([&](bool busy) { events.push_back(busy ? "busy" : "idle"); });
  auto packet = [&](const std::string& path, const std::string& tag) {
    // The handler outlives the call that creates it, so it copies the tag and refers only to the
    // list, which lives as long as the test.
    auto p = std::make_shared<Fablemint::BytesPacket>(
        [&events, tag](const std::string& error, const std::vector<std::uint8_t>* bytes) {
          // A success reads "first:alpha" and a failure "second:failed". The pointer is checked
          // before use, as the bytes may be missing.
          events.push_back(tag + (error.empty() && bytes ? ":" + std::string(bytes->begin(), bytes->end()) : ":failed"));
        });
    p->SetPath(path);
    return p;
  };
  auto& manager = Fablemint::PacketManager::Instance();
  manager.AddPacket(packet(server_->base() + "a.txt", "first"));
  // The failure sits in the middle, so the third packet proves that the queue goes on after it.
  manager.AddPacket(packet(Unreachable(), "second"));
  manager.AddPacket(packet(server_->base() + "b.txt", "third"));
  // Both conditions are needed: the queue can be empty while the last packet is still being
  // fetched.
  ASSERT_TRUE(RunUntil([&] { return manager.queued() == 0 && !manager.downloading(); }));
  // Busy is reported once per packet, but idle only once, after the last one.
  EXPECT_EQ(events, (std::vector<std::string>{"busy", "first:alpha", "busy", "second:failed", "busy", "third:beta",
                                              "idle"}));
  Fablemint::PacketManager::RemoveOnConnect(listener);
}

TEST_F(PacketsTest, FormMakesAPostEvenWithOnlyAHeader) {
  auto& manager = Fablemint::PacketManager::Instance();
  std::string answer;
  auto p = std::make_shared<Fablemint::BytesPacket>([&](const std::string&, const std::vector<std::uint8_t>* bytes) {
    if (bytes) answer.assign(bytes->begin(), bytes->end());
  });
  p->SetPath(server_->base() + "form");
  // A header alone is enough to turn the request into a POST. Its body is empty, so the echo is
  // just "posted:".
  p->AddHeader("X-Test", "1");
  manager.AddPacket(p);
  auto q = std::make_shared<Fablemint::BytesPacket>();
  q->SetPath(server_->base() + "a.txt");
  manager.AddPacket(q);  // no result handler: it still runs and finishes
  ASSERT_TRUE(RunUntil([&] { return manager.queued() == 0 && !manager.downloading(); }));
  EXPECT_EQ(server_->method("/form"), "POST");
  EXPECT_EQ(answer, "posted:");
  EXPECT_EQ(server_->method("/a.txt"), "GET");
}

TEST_F(PacketsTest, DownloadLineStaysBusyAfterATextPacketThatKeepsTheProgress) {
  auto& manager = DownloadManager::Instance();
  std::vector<bool> line;
  manager.SetOnConnected([&](bool busy) { line.push_back(busy); });
  std::vector<std::string> got;
  auto file = std::make_shared<DownloadFilePacket>([&](const std::string& error, const std::vector<std::uint8_t>& b) {
    got.push_back(error.empty() ? std::string(b.begin(), b.end()) : "error");
  });
  file->SetPath(server_->base() + "a.txt");
  auto missing = std::make_shared<WWWGetPacket>([&](const std::string& error, const std::string&) { got.push_back(error); });
  missing->SetPath(server_->base() + "missing.txt");
  // Here a header does not change the method: the server would answer a POST with an echo, so HTTP
  // 404 shows that this went out as a GET.
  missing->AddHeader("Accept", "text/plain");
  auto text = std::make_shared<DownloadTextPacket>([&](const std::string& error, const std::string& t) {
    got.push_back(error.empty() ? t : "error");
  });
  text->SetPath(server_->base() + "convert");
  // The parameter is sent as a form, which the server echoes as event=open.
  text->AddParameter("event", "open");
  // Suppresses the idle report that would otherwise follow the last packet.
  text->SetDoNotHideProgress(true);
  manager.AddPacket(file);
  manager.AddPacket(missing);
  manager.AddPacket(text);
  ASSERT_TRUE(RunUntil([&] { return manager.queued() == 0 && !manager.downloading(); }));
  EXPECT_EQ(got, (std::vector<std::string>{"alpha", "HTTP 404", "posted:event=open"}));
  EXPECT_EQ(line, (std::vector<bool>{true, true, true})) << "the last packet keeps the indicator up";
  // Done while the local vector still exists, because disposing calls the listener one last time.
  manager.DisposeObject();
  EXPECT_EQ(line.back(), false) << "disposing the manager reports the line idle";
}

// A packet whose task fails by an exception must not leave the line busy.
class ThrowingPacket : public DownloadBasedPacket {
 public:
  // Never calls its completion callback, so the queue has to move on from the failed task alone.
  engine::Task Execute(std::function<void()> /*completion*/) override {
    // Waits a frame first, so the exception is thrown when the task is resumed later.
    co_await engine::NextFrame();
    throw std::runtime_error("broken packet");
  }
};

TEST_F(PacketsTest, FailingPacketDoesNotBlockTheQueue) {
  auto& manager = DownloadManager::Instance();
  std::string got;
  auto after = std::make_shared<DownloadFilePacket>(
      [&](const std::string&, const std::vector<std::uint8_t>& b) { got.assign(b.begin(), b.end()); });
  after->SetPath(server_->base() + "b.txt");
  manager.AddPacket(std::make_shared<ThrowingPacket>());
  manager.AddPacket(after);
  // Waits for the second packet's bytes, which can only arrive once the failed packet has given up
  // the line.
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, "beta");
  EXPECT_NE(engine::LastLogMessage().find("broken packet"), std::string::npos);
}

}  // namespace
}  // namespace Vantor
