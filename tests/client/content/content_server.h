/*
 * Requests are handled on the server's threads while the test reads the records, so the maps and
 * the set of failing paths share one mutex. A GET is recorded before it is answered, which means
 * that a 404 counts as a hit too, and a POST to any path echoes its body. The constructor returns
 * once the server is running, so base() can be used at once.
 */
#pragma once
// A content server on loopback for the download tests: serves the files of one folder, counts
// the requests per path, answers chosen paths with 404, and records each request's method.

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <chrono>
#include <fstream>
#include <thread>

namespace Vantor::testing {

class ContentServer {
 public:
  explicit ContentServer(std::filesystem::path root) : root_(std::move(root)) {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    server_.Post(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      Record(req);
      res.set_content("posted:" + req.body, "text/plain");
    });
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ContentServer() {
    // Stopping comes first, because the thread being joined is inside the listening call until
    // then.
    server_.stop();
    thread_.join();
  }

  [[nodiscard]] std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  // Paths start with a slash, as in "/AOS/5/bg". Asking for one that was never requested inserts a
  // zero, so this method cannot be const.
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  int totalHits() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& [p, c] : hits_) n += c;
    return n;
  }
  std::string method(const std::string& path) {
    std::lock_guard lock(mutex_);
    return methods_[path];
  }
  // Holds for the rest of this server's life; a test that wants the path back creates a new
  // server.
  void FailPath(const std::string& path) {
    std::lock_guard lock(mutex_);
    failing_.insert(path);
  }

 private:
  void Record(const httplib::Request& req) {
    std::lock_guard lock(mutex_);
    ++hits_[req.path];
    methods_[req.path] = req.method;
  }
  void Serve(const httplib::Request& req, httplib::Response& res) {
    Record(req);
    {
      // Record has released the mutex by now. It is not recursive, so the two locks may not be
      // nested.
      std::lock_guard lock(mutex_);
      if (failing_.count(req.path) != 0) {
        res.status = 404;
        return;
      }
    }
    // Without its leading slash the path is relative; an absolute one would replace root_ when
    // joined.
    auto file = root_ / req.path.substr(1);
    std::ifstream in(file, std::ios::binary);
    if (req.path.find("..") != std::string::npos || !in) {
      res.status = 404;
      return;
    }
    std::string body((std::istreambuf_iterator<char>(in)), {});
    res.set_content(body, "application/octet-stream");
  }

  std::filesystem::path root_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::string> methods_;
  std::set<std::string> failing_;
};

}  // namespace Vantor::testing
